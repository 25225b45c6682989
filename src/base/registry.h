// The module registry: the 86 table modules in their fixed order, each with its handler and
// the last phase started for it, and run_dependency, through which a module makes sure that
// another one has run its phase 1. The run's own state (its folders, the tc offset) is in
// base/run.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/run.h"

// A module's entry function: called once per phase (1 to 5); 1 for success, 0 for failure.
// A handler returns 1 for every phase in which it has nothing to do.
using ModuleHandler = int (*)(const RunDirs& dirs, int phase);

struct ModuleEntry {
  std::string_view name;
  ModuleHandler handler = nullptr;  // absent: the module is not part of this build
  int32_t phase_reached = 0;        // last phase started, 0 before the module has run
  bool phase1_failed = false;       // its phase 1 returned 0 (in the walk or as a dependency)
};

constexpr int kModuleCount = 86;
extern const std::array<std::string_view, kModuleCount> kModuleNames;

// Called (through REGISTER_MODULE) by every table module's source file before main runs.
bool register_module(std::string_view name, ModuleHandler handler);
#define REGISTER_MODULE(module, handler) \
  [[maybe_unused]] static const bool txt_module_registered_##module = register_module(#module, handler)

// State that a module's conversions advance and that lives on after them (a counter that never
// starts again, the record decoded last). A run that starts again (base/release.h) puts back what
// it was when the run began.
bool register_turn_state(std::string_view module, void* bytes, size_t size);
template <typename Value>
bool register_turn_state_of(std::string_view module, Value& value) {
  static_assert(std::is_trivially_copyable_v<Value>);
  return register_turn_state(module, &value, sizeof value);
}
#define REGISTER_TURN_STATE(module, variable) \
  [[maybe_unused]] static const bool txt_turn_state_##module = register_turn_state_of(#module, variable)
// The module's registered state as bytes, and the state put back from them.
std::string saved_turn_state(int index);
void restore_turn_state(int index, const std::string& saved);

// Names registered by the linked modules that are not in the registry (a build fault).
std::string unknown_registered_modules();

// Fills the registry: names in order, the registered handlers, every phase reached 0.
void fill_registry();
ModuleEntry& module_entry(int index);
// Registry index of a module name (exact, case-sensitive); kModuleCount for "all" or unknown.
int module_index(std::string_view name);

int32_t phase_reached(int index);
void set_phase_reached(int index, int32_t phase);

// Calls a module's handler for one phase; a module that is not built fails with a message.
int call_module_phase(int index, int phase);

// The module whose turn runs every phase up to 5 (kModuleCount: every module, as in an -all
// run; -1: none, the default, for callers that run single phases themselves).
void set_modules_run_to_phase5(int selected);

// Modules whose phase 5 converts again the tables their phase 1 converted (the providers: phase
// 1 collects their code lists, phase 5 writes references as text).
bool converts_again_in_phase5(int index);

// Modules that convert their table in phase 1 alone: nothing in their later phases, and no
// other module reads their table (no code list, never a dependency). False for a module whose
// handler is not the one it registered.
bool converts_alone(int index);

// True while the phase-1 handler of a module runs whose phase 5 follows in this run and
// converts its tables again: the engine then keeps each such table in memory instead of writing
// it (see engine/conversion.h), and the driver writes what is still kept once the module's turn
// is over.
bool phase1_tables_held();
// The registry index of the module whose handler is running (the innermost one), or -1.
int running_module();

// Runs phase 1 of the named module unless any phase of it has started already. The outcome is
// not passed on: a failed dependency does not fail the module that asked for it.
void run_dependency(std::string_view name);
