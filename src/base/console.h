// The start of every program of this project: standard output in binary mode on Windows (console
// lines already end in "\r\n" and are written as they are), the interrupt handlers installed
// (base/interrupt.h: an interrupted program leaves no temporary file behind) and the arguments
// after the program name.
#pragma once

#include <algorithm>
#include <cstdio>
#include <exception>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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

// A companion program's command line: its flags (alone, such as "--exact") and its options with
// a value (such as "--html REPORT"), each anywhere and at most once, and the other arguments in
// order.
struct CommandLine {
  std::vector<std::string> flags;                             // the flags given
  std::vector<std::pair<std::string, std::string>> options;  // the options given, with their values
  std::vector<std::string> arguments;                         // the rest
  // The one argument besides the flags, when there is exactly one ("--version", "-h").
  std::optional<std::string> sole;
  bool well_formed = true;  // no flag or option twice, no option without its value

  bool has(std::string_view flag) const { return std::find(flags.begin(), flags.end(), flag) != flags.end(); }
  std::optional<std::string> value(std::string_view option) const {
    for (const auto& [name, text] : options) {
      if (name == option) return text;
    }
    return std::nullopt;
  }
};

inline CommandLine split_command_line(const std::vector<std::string>& given, std::initializer_list<std::string_view> flags,
                                      std::initializer_list<std::string_view> options) {
  const auto named = [](std::initializer_list<std::string_view> names, std::string_view arg) {
    return std::find(names.begin(), names.end(), arg) != names.end();
  };
  CommandLine line;
  std::vector<std::string> rest;
  for (const std::string& arg : given) {
    if (!named(flags, arg)) {
      rest.push_back(arg);
    } else if (line.has(arg)) {
      line.well_formed = false;
    } else {
      line.flags.push_back(arg);
    }
  }
  if (rest.size() == 1) line.sole = rest[0];
  for (size_t i = 0; i < rest.size(); ++i) {
    if (!named(options, rest[i])) {
      line.arguments.push_back(rest[i]);
    } else if (line.value(rest[i]) || i + 1 == rest.size()) {
      line.well_formed = false;
    } else {
      line.options.emplace_back(rest[i], rest[i + 1]);
      ++i;
    }
  }
  return line;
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
