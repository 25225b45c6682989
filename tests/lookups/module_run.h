// Runs table modules in the test process, so that a test can look at the code lists and string
// tables a module leaves behind as well as at its output files and log.
#pragma once

#include <string>
#include <string_view>

#include "support/fixture.h"

namespace fixture {

struct ModuleRun {
  int result = 0;     // the handler's result for the phase
  std::string log;    // what the phase logged
};

// Starts a fresh run over the tree: empty code lists, a filled registry with no phase reached,
// the tree's directories as run directories and its output directory created.
void start_run(const RunTree& tree);

// Runs one phase of a registered module (through the registry, as the driver does) with the log
// going to a file of the tree; start_run first.
ModuleRun run_phase(const RunTree& tree, std::string_view module, int phase);

// start_run, then every phase of the module from 1 up to last_phase, stopping at a failed one;
// the result and log of the last phase run.
ModuleRun run_module(const RunTree& tree, std::string_view module, int last_phase = 5);

}  // namespace fixture
