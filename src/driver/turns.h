// The module-major walk of a run: each module's turn runs its phases 1 to 5 in registry order.
//
// With workers (driver/workers.h), the part of a turn whose inputs are settled goes to a worker:
// phases 3 to 5 of every module, and the whole turn of a module that converts alone in phase 1
// (converts_alone in base/registry.h). Settled means that every code list, the string tables
// and every formula store that the module's declared columns read were made before the turn
// (their providers have run phase 1, the stores are loaded). The driver thread keeps the rest
// (phases 1 to 4, the dependencies they run, the string tables, the formula stores) and releases
// the workers' results in the order of the walk (base/release.h): every console and log line,
// every temporary file and rename happens as in a run on one thread.
#pragma once

#include <string_view>

#include "driver/driver.h"

// Runs the turns of the selected modules (kModuleCount: all) with this many workers (0: all on
// the calling thread).
RunTotals run_turns(int selected, int workers);

// The failed module's line and its place in the failed list (made by the driver's source file,
// whose name the line's error location gives).
void report_failed_turn(RunTotals& totals, std::string_view module);

// For tests: the first worker's turn released starts the run again, as a failed write does.
void set_restart_for_testing(bool restart);
