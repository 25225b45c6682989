// The start of every program of this project: standard output in binary mode on Windows (console
// lines already end in "\r\n" and are written as they are), the interrupt handlers installed
// (base/interrupt.h: an interrupted program leaves no temporary file behind) and the arguments
// after the program name.
#pragma once

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "base/interrupt.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

inline std::vector<std::string> console_arguments(int argc, char** argv) {
#if defined(_WIN32)
  _setmode(_fileno(stdout), _O_BINARY);
#endif
#if !defined(_WIN32)
  // A console sent to a file or a pipe is written in large blocks; a terminal keeps its own. (The
  // Windows C runtime's console stays as it is.)
  if (isatty(fileno(stdout)) == 0) std::setvbuf(stdout, nullptr, _IOFBF, size_t{1} << 16);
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

// The whole of a companion program's main: its run on the arguments, the console flushed, and
// an unexpected failure (out of memory, say) said on the console with the given exit status.
template <typename Run>
int companion_main(int argc, char** argv, const char* program, int failure_status, Run run) {
  const std::vector<std::string> args = console_arguments(argc, argv);
  try {
    const int status = run(args);
    std::fflush(stdout);
    return status;
  } catch (const std::exception& failure) {
    console_line(std::string(program) + " stopped: " + failure.what());
    return failure_status;
  }
}
