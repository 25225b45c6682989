// The run: command line, confirmation, the phase loop over the registry and the summary.
#pragma once

#include <string>
#include <vector>

// Runs the whole program with the given arguments (args excludes the program path) and
// returns the exit status: 0 when every selected module succeeded, for the help text and for a
// declined confirmation; 1 when at least one module failed.
int run_program(const std::string& program_path, const std::vector<std::string>& args);

struct RunTotals {
  int successes = 0;
  int failures = 0;
  std::string failed_list;  // "name\r\n" per failed module
};

// The phase loop over the filled registry: every module in registry order, or only the one at
// index selected (kModuleCount selects all).
RunTotals run_modules(int selected);
