// The start of every program of this project: standard output in binary mode on Windows (console
// lines already end in "\r\n" and are written as they are), the interrupt handlers installed
// (base/interrupt.h: an interrupted program leaves no temporary file behind) and the arguments
// after the program name.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "base/interrupt.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

inline std::vector<std::string> console_arguments(int argc, char** argv) {
#if defined(_WIN32)
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  interrupt::install();
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return args;
}

// One console line of a companion program: the text and "\r\n", on every platform.
inline void console_line(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fwrite("\r\n", 1, 2, stdout);
}
