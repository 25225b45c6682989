/*
 * Runs table modules by direct calls, with the directories, log and run-wide tables set up around
 * them. The InProcessRun constructor resets the tables before it opens the log, and the destructor
 * closes the log and resets them again, so nothing carries over to the next test. fill_list stands
 * in for a provider's collecting phase.
 */
#include "support/in_process.h"

#include "base/log.h"
#include "base/registry.h"
#include "formula/formula_store.h"
#include "lookups/strings.h"

namespace fixture {

InProcessRun::InProcessRun(const RunTree& tree, bool keep_lists) : log_path_(tree.root / "log.txt") {
  fs::create_directories(tree.output_dir);
  // This branch repeats reset_program_state without reset_code_lists.
  if (keep_lists) {
    reset_string_tables();
    reset_formula_stores();
    set_tc_offset(0);
    fill_registry();
  } else {
    reset_program_state();
  }
  set_run_dirs({tree.template_dir.string(), tree.bin_dir.string(), tree.output_dir.string()});
  log_open(log_path_.string());
}

InProcessRun::~InProcessRun() {
  log_close();
  reset_program_state();
}

int InProcessRun::phase(std::string_view module, int phase) {
  const int index = module_index(module);
  set_phase_reached(index, phase);
  return call_module_phase(index, phase);
}

int InProcessRun::phases(std::string_view module, int last) {
  // A result of 1 means success and lets the next phase run; with last below 1 nothing runs and 1
  // is returned.
  int result = 1;
  for (int p = 1; p <= last && result == 1; ++p) result = phase(module, p);
  return result;
}

std::string InProcessRun::log() {
  log_close();
  return read_file(log_path_);
}

void fill_list(List provider, const std::vector<std::string>& entries, ProviderRun run) {
  CodeList& list = code_list(provider);
  list.release();
  list.reset_count();
  list.allocate(static_cast<uint32_t>(entries.size()));
  for (const std::string& entry : entries) list.append(entry);
  if (run == ProviderRun::done) {
    const int index = module_index(list.provider());
    // The bound check skips providers that have no entry among the modules.
    if (index < kModuleCount) set_phase_reached(index, 5);
  }
}

void fill_numbered_list(List provider, std::string_view prefix, uint32_t n) {
  std::vector<std::string> entries;
  for (uint32_t i = 0; i < n; ++i) entries.push_back(std::string(prefix) + std::to_string(i));
  fill_list(provider, entries);
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace fixture
