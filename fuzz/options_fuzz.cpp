// Fuzzes the command-line parser: the input is the argument list, split at zero bytes.
#include "driver/options.h"
#include "fuzz_kit.h"

namespace {

void make_seeds(const std::filesystem::path& dir, const std::filesystem::path&) {
  // The explicit length keeps the embedded zero bytes, at which a plain literal would end. The
  // literal is broken before the 5 because "\05" would be read as one octal escape.
  fuzz_kit::write_seed(dir, "full", std::string("-tc\0" "5\0-template\0t\0-bin\0b\0-output\0o\0-file\0gamble", 47));
  fuzz_kit::write_seed(dir, "help", "-help");
  fuzz_kit::write_seed(dir, "misordered", std::string("-bin\0b\0-template\0t\0-all", 24));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_kit::initialize(make_seeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args = fuzz_kit::split(data, size, '\0');
  // Splitting no bytes still gives one empty string; clearing it tests a call without arguments.
  if (size == 0) args.clear();
  const Options options = parse_options(args);
  if (!options.all && (options.selected < 0 || options.selected >= kModuleCount)) __builtin_trap();
  return 0;
}
