/*
 * Reads the arguments left to right with one position that moves on by two for each option taken
 * with its value. An option out of order or without its value is passed over silently, and the
 * defaults set at the start stay.
 */
#include "driver/options.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>

std::string default_dir(const char* leaf) {
  std::string dir = ".";
  dir += static_cast<char>(std::filesystem::path::preferred_separator);
  dir += leaf;
  return dir;
}

namespace {

// Reads a number the way "%d" scans it: leading blanks, a sign, digits; no digits gives 0.
int32_t scan_int(const std::string& text) {
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (end == text.c_str()) return 0;
  // Keeps the low 32 bits: 4294967295 gives -1, and so does a number too large for long long,
  // which strtoll clamps to its maximum.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned long long>(value)));
}

}  // namespace

Options parse_options(const std::vector<std::string>& args) {
  Options options;
  options.dirs = {default_dir("template"), default_dir("bin"), default_dir("txt")};
  const size_t count = args.size();
  if (count >= 1 && args[0].rfind("-h", 0) == 0) {
    options.help = true;
    return options;
  }
  size_t pos = 0;
  if (count >= 2 && args[0] == "-tc") {
    options.tc = scan_int(args[1]);
    pos = 2;
  }
  const struct {
    const char* option;
    std::string RunDirs::*dir;
  } dir_options[] = {{"-template", &RunDirs::template_dir},
                     {"-bin", &RunDirs::bin_dir},
                     {"-output", &RunDirs::output_dir}};
  for (const auto& dir_option : dir_options) {
    if (pos + 1 < count && args[pos] == dir_option.option) {
      options.dirs.*dir_option.dir = args[pos + 1];
      pos += 2;
    }
  }
  if (pos < count && args[pos] == "-all") return options;
  if (pos + 1 < count && args[pos] == "-file") {
    options.file_value = args[pos + 1];
    options.selected = module_index(options.file_value);
    // A result of kModuleCount from module_index selects no single module, so the run then covers
    // all of them.
    options.all = options.selected == kModuleCount;
  }
  return options;
}
