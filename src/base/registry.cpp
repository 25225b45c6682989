/*
 * Keeps the fixed table of modules and calls their handlers one phase at a time. Registrations
 * first collect handlers and state bytes in two maps keyed by module name; fill_registry then
 * copies the handlers into the indexed table, so it has to come before the first handler call.
 * Handlers are entered through call_module_phase, which publishes the running module and the hold
 * flag to its thread for the length of the call. run_dependency takes the same path and relies on
 * phase_reached to start phase 1 at most once.
 */
#include "base/registry.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <span>
#include <vector>

#include "base/log.h"
#include "base/release.h"

// A module's position here is its index everywhere else: "arena" is 0, "armor" is 1. Adding or
// moving a name shifts the indices after it, and kModuleCount has to follow the length.
const std::array<std::string_view, kModuleCount> kModuleNames = {
    "arena",          "armor",          "armtype",          "automagic",     "automap",
    "belts",          "bodylocs",       "books",            "charstats",     "chartemplate",
    "colors",         "compcode",       "composit",         "cubemain",      "difficultylevels",
    "elemtypes",      "events",         "experience",       "gamble",        "gems",
    "hiredesc",       "hireling",       "hitclass",         "inventory",     "itemratio",
    "itemstatcost",   "itemtypes",      "levels",           "lowqualityitems", "lvlmaze",
    "lvlprest",       "lvlsub",         "lvltypes",         "lvlwarp",       "magicprefix",
    "magicsuffix",    "misc",           "misscalc",         "missiles",      "monai",
    "monequip",       "monitempercent", "monlvl",           "monmode",       "monplace",
    "monpreset",      "monprop",        "monseq",           "monsounds",     "monstats",
    "monstats2",      "montype",        "monumod",          "npc",           "objects",
    "objgroup",       "objmode",        "objtype",          "overlay",       "pettype",
    "playerclass",    "plrmode",        "plrtype",          "properties",    "qualityitems",
    "rareprefix",     "raresuffix",     "runes",            "setitems",      "sets",
    "shrines",        "skillcalc",      "skilldesc",        "skills",        "sounds",
    "states",         "storepage",      "string",           "superuniques",  "treasureclassex",
    "uniqueappellation", "uniqueitems", "uniqueprefix",     "uniquesuffix",  "uniquetitle",
    "weapons",
};

namespace {

// The map lives inside the function because registrations run as static initializers of other
// source files, in no fixed order between files. The first caller constructs it, so it exists
// however early that call comes. std::less<> lets a string_view be looked up without building a
// string.
std::map<std::string, ModuleHandler, std::less<>>& registered_handlers() {
  static std::map<std::string, ModuleHandler, std::less<>> handlers;
  return handlers;
}

// Until fill_registry has run, the entries have empty names and no handlers.
std::array<ModuleEntry, kModuleCount> g_registry;
// Three kinds of value: -1 for no module, an index for one module, kModuleCount for all of them.
int g_run_to_phase5 = -1;
// Per thread: a worker of the run calls handlers too (base/release.h).
thread_local bool g_phase1_held = false;
// Per thread for the same reason as the flag above: two threads can be inside different handlers
// at once.
thread_local int g_running = -1;

// Matched by text against kModuleNames, so a name spelt differently here would match no module and
// raise no error.
constexpr std::string_view kConvertedAgain[] = {
    "armor",     "itemstatcost", "itemtypes",  "misc",     "missiles",    "monprop",     "monseq",    "monsounds",
    "monstats",  "monstats2",    "montype",    "pettype",  "properties",  "qualityitems", "rareprefix", "raresuffix",
    "setitems",  "sets",         "skilldesc",  "skills",   "states",      "superuniques", "uniqueitems", "weapons",
};

// Modules that convert their table in phase 1 and do nothing in the later phases, and whose
// table no other module reads (no code list, no dependency).
constexpr std::string_view kConvertsAlone[] = {
    "arena",     "armtype",  "automap",  "belts",          "composit", "difficultylevels", "experience", "gamble",
    "inventory", "itemratio", "lowqualityitems", "lvlmaze", "lvlprest", "lvlsub", "lvltypes", "lvlwarp",
    "monitempercent", "monlvl", "objects", "objgroup", "objmode", "objtype", "plrtype", "shrines",
};

// The range check comes first because callers may pass kModuleCount (unknown or all) or -1 (none),
// neither of which may index the name table.
bool listed(std::span<const std::string_view> names, int index) {
  if (index < 0 || index >= kModuleCount) return false;
  return std::find(names.begin(), names.end(), kModuleNames[static_cast<size_t>(index)]) != names.end();
}

// Points at a module's own variable without owning it, so the variable has to outlive every save
// and restore.
struct StatePart {
  void* bytes;
  size_t size;
};

// Built on first use, like the handler map, because state is registered by static initializers
// too. One module may own several parts, kept in the order they were registered.
std::map<std::string, std::vector<StatePart>, std::less<>>& turn_states() {
  static std::map<std::string, std::vector<StatePart>, std::less<>> states;
  return states;
}

const std::vector<StatePart>* turn_state_of(int index) {
  if (index < 0 || index >= kModuleCount) return nullptr;
  const auto found = turn_states().find(kModuleNames[static_cast<size_t>(index)]);
  return found == turn_states().end() ? nullptr : &found->second;
}

}  // namespace

// The result is always true; it exists so that a static variable's initializer can make the call.
bool register_turn_state(std::string_view module, void* bytes, size_t size) {
  turn_states()[std::string(module)].push_back(StatePart{bytes, size});
  return true;
}

// Joins the raw bytes of the parts in registration order, with no sizes or separators between
// them. Parts of 4 and 8 bytes give a 12-byte string, the second starting at offset 4. A module
// without registered state gives an empty string.
std::string saved_turn_state(int index) {
  std::string saved;
  if (const auto* parts = turn_state_of(index)) {
    for (const StatePart& part : *parts) saved.append(static_cast<const char*>(part.bytes), part.size);
  }
  return saved;
}

// Walks the parts in the same order as saved_turn_state, which is what makes the offsets agree.
// The string is therefore only meaningful for the module index it was saved from.
void restore_turn_state(int index, const std::string& saved) {
  const auto* parts = turn_state_of(index);
  if (parts == nullptr) return;
  size_t at = 0;
  for (const StatePart& part : *parts) {
    // Keeps the copy from reading past the end of the string: when too few bytes are left, this
    // part and those after it keep their present values.
    if (at + part.size > saved.size()) return;
    std::memcpy(part.bytes, saved.data() + at, part.size);
    at += part.size;
  }
}

// A second registration under the same name replaces the first handler.
bool register_module(std::string_view name, ModuleHandler handler) {
  registered_handlers()[std::string(name)] = handler;
  return true;
}

// Each unknown name is followed by a space; an empty result means every registered name is in the
// table.
std::string unknown_registered_modules() {
  std::string unknown;
  for (const auto& [name, handler] : registered_handlers()) {
    if (module_index(name) == kModuleCount) unknown += name + " ";
  }
  return unknown;
}

void fill_registry() {
  const auto& handlers = registered_handlers();
  for (int i = 0; i < kModuleCount; ++i) {
    ModuleEntry& entry = g_registry[static_cast<size_t>(i)];
    // Starting from a fresh entry clears phase_reached and phase1_failed from an earlier run. A
    // module nobody registered keeps a null handler, which call_module_phase reports when it is
    // called.
    entry = ModuleEntry{};
    entry.name = kModuleNames[static_cast<size_t>(i)];
    if (auto found = handlers.find(entry.name); found != handlers.end()) entry.handler = found->second;
  }
}

// at() throws std::out_of_range for a bad index, including kModuleCount as returned by
// module_index for an unknown name, and -1, which becomes a huge unsigned value.
ModuleEntry& module_entry(int index) { return g_registry.at(static_cast<size_t>(index)); }

int module_index(std::string_view name) {
  for (int i = 0; i < kModuleCount; ++i) {
    if (kModuleNames[static_cast<size_t>(i)] == name) return i;
  }
  return kModuleCount;
}

int32_t phase_reached(int index) { return module_entry(index).phase_reached; }
void set_phase_reached(int index, int32_t phase) { module_entry(index).phase_reached = phase; }

void set_modules_run_to_phase5(int selected) { g_run_to_phase5 = selected; }

bool converts_again_in_phase5(int index) { return listed(kConvertedAgain, index); }

bool converts_alone(int index) {
  if (!listed(kConvertsAlone, index)) return false;
  // What the list says is true of the module's own handler, not of one put in its place.
  const auto found = registered_handlers().find(kModuleNames[static_cast<size_t>(index)]);
  // Also false before fill_registry has copied the registered handler into the entry.
  return found != registered_handlers().end() && found->second == module_entry(index).handler;
}

bool phase1_tables_held() { return g_phase1_held; }
int running_module() { return g_running; }

int call_module_phase(int index, int phase) {
  ModuleEntry& entry = module_entry(index);
  int result = 0;
  // Handlers nest (a dependency's phase 1 runs inside another module's phase): the state of the
  // outer call comes back when this one returns.
  // A run that starts again unwinds through handlers: the outer state comes back then too.
  struct Outer {
    // These initializers read the thread's values as the object is created, so it must be declared
    // before the assignments below.
    bool held = g_phase1_held;
    int running = g_running;
    ~Outer() {
      g_phase1_held = held;
      g_running = running;
    }
  } outer;
  g_running = index;
  // Held only if this very module goes on to phase 5. With "armor" (1) selected, armor's phase 1
  // is held, but a dependency run from inside it is not, although it may be in kConvertedAgain:
  // its index differs from 1 and no phase 5 follows for it.
  g_phase1_held = phase == 1 && (g_run_to_phase5 == kModuleCount || g_run_to_phase5 == index) &&
                  converts_again_in_phase5(index);
  if (entry.handler == nullptr) {
    // The result stays 0 on this path, so a module without a handler counts as failed.
    LOG_ERROR_LOCATION();
    log_printf("module %.*s is not available in this build\r\n", static_cast<int>(entry.name.size()),
               entry.name.data());
  } else {
    result = entry.handler(run_dirs(), phase);
  }
  // Only ever set here, so a later successful phase does not hide the failure.
  if (phase == 1 && result == 0) entry.phase1_failed = true;
  return result;
}

void run_dependency(std::string_view name) {
  const int index = module_index(name);
  if (index == kModuleCount) {
    LOG_ERROR_LOCATION();
    log_printf("unknown dependency %.*s\r\n", static_cast<int>(name.size()), name.data());
    return;
  }
  // Checked before the entry is touched, so a worker neither reads nor changes phase_reached.
  if (release::Journal* journal = release::worker_journal()) {
    // Running another module's phase is the driver's work, in the order of the run.
    journal->set_unusable();
    return;
  }
  ModuleEntry& entry = module_entry(index);
  const int label = static_cast<int>(entry.name.size());
  log_printf("\r\n#############depend %.*s#############\r\n", label, entry.name.data());
  // From phase_reached 0 the loop runs phase 1 once; from 1 or more it does not run, and only the
  // heading and closing lines are logged.
  for (int32_t phase = entry.phase_reached + 1; phase <= 1; ++phase) {
    log_printf("################phase %d################\r\n", phase);
    // Recorded before the handler is called, so that modules depending on each other do not
    // recurse without end: the inner request finds phase 1 already started.
    entry.phase_reached = phase;
    if (call_module_phase(index, phase) == 1) {
      log_printf("################success################\r\n");
    } else {
      log_printf("################failed################\r\n");
      break;
    }
  }
  log_printf("################%.*s################\r\n\r\n", label, entry.name.data());
}
