// The command line. Options are recognised only in this order, each only at the position where
// the previous recognised one ended:
//   [-tc N] [-template DIR] [-bin DIR] [-output DIR] [-all | -file MODULE]
// or a first argument beginning with "-h" for the help text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/registry.h"

struct Options {
  bool help = false;
  int32_t tc = 0;
  RunDirs dirs;
  bool all = true;          // false when -file named a registry module
  std::string file_value;   // the value given after -file, as typed
  int selected = kModuleCount;
};

// The default directories: "template", "bin" and "txt" below ".", joined with the platform's
// path separator.
std::string default_dir(const char* leaf);

// args excludes the program path.
Options parse_options(const std::vector<std::string>& args);
