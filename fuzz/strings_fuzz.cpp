// Fuzzes the string-table loader: the input becomes string.txt, patchstring.txt and
// expansionstring.txt of a template directory (bytes 0-1 and 2-3 the lengths of the first two,
// little-endian; the rest is the third), which are loaded and then looked up at every index.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "base/registry.h"
#include "fuzz_kit.h"
#include "lookups/strings.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

constexpr const char* kFiles[] = {"string", "patchstring", "expansionstring"};

const RunDirs& dirs() {
  static const RunDirs made = [] {
    const fs::path root = fs::temp_directory_path() / ("strings_fuzz." + std::to_string(::getpid()));
    fs::create_directories(root / "template");
    fs::create_directories(root / "out");
    return RunDirs{(root / "template").string(), (root / "bin").string(), (root / "out").string()};
  }();
  return made;
}

std::string length_bytes(size_t size) {
  return {static_cast<char>(size & 0xFF), static_cast<char>((size >> 8) & 0xFF)};
}

void make_seeds(const fs::path& dir, const fs::path& examples) {
  std::string parts[3];
  for (size_t k = 0; k < 3; ++k) parts[k] = fuzz_kit::read_file(examples / "template" / (std::string(kFiles[k]) + ".txt"));
  fuzz_kit::write_seed(dir, "examples", length_bytes(parts[0].size()) + length_bytes(parts[1].size()) + parts[0] +
                                            parts[1] + parts[2]);
  const std::string odd[3] = {"dummy\tx\r\nx\r\nDescBlank\r\nno tab\nlast line without end",
                              std::string("\0\t\r\n\r\r\n", 7), std::string(100, 'k') + "\tlong key"};
  fuzz_kit::write_seed(dir, "odd", length_bytes(odd[0].size()) + length_bytes(odd[1].size()) + odd[0] + odd[1] +
                                       odd[2]);
  // NUL bytes in keys, before a tab, in a line without one and past the 63-character cut.
  const std::string nul[3] = {"a\0b\ttext\r\n\0\t\r\nno tab\0\r\n"s,
                              "pa\0tch\ttext\r\n"s + std::string(70, 'k') + "\0z\r\n"s,
                              "DescBlank\0x\tx\r\ndummy\0\r\n"s};
  fuzz_kit::write_seed(dir, "nul keys", length_bytes(nul[0].size()) + length_bytes(nul[1].size()) + nul[0] + nul[1] +
                                            nul[2]);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_kit::initialize(make_seeds);
  dirs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 4, size - 4);
  const size_t first = std::min<size_t>(bytes.size(), data[0] | (data[1] << 8));
  const size_t second = std::min<size_t>(bytes.size() - first, data[2] | (data[3] << 8));
  const std::string_view parts[3] = {bytes.substr(0, first), bytes.substr(first, second),
                                     bytes.substr(first + second)};
  const RunDirs& run = dirs();
  for (size_t k = 0; k < 3; ++k) {
    fuzz_kit::write_seed(run.template_dir, std::string(kFiles[k]) + ".txt", std::string(parts[k]));
  }
  reset_string_tables();
  load_string_tables(run);
  for (uint32_t index = 0; index <= 0x10000; ++index) {
    // Keys are kept to 63 characters and end at their first NUL byte: no NUL reaches a cell.
    for (const auto key : {string_key_at(index, std::string_view("dummy")), string_key_at_filtered(index)}) {
      if (key && (key->size() > 63 || key->find('\0') != std::string_view::npos)) __builtin_trap();
    }
  }
  string_key_at(0xFFFFFFFFU);
  return 0;
}
