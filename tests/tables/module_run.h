// Runs table modules inside the test process, as the driver would, on a RunTree: the registry
// filled, the run directories set, every code list empty at the start and at the end. Lists of
// modules outside a test's tables can be filled directly through code_list(List::x).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "driver/log.h"
#include "driver/registry.h"
#include "lookups/code_list.h"
#include "support/fixture.h"

namespace item_tests {

class ModuleRun {
 public:
  explicit ModuleRun(const fixture::RunTree& tree) : log_path_(tree.root / "log.txt") {
    std::filesystem::create_directories(tree.output_dir);
    fixture::reset_program_state();
    set_run_dirs({tree.template_dir.string(), tree.bin_dir.string(), tree.output_dir.string()});
    log_open(log_path_.string());
  }
  ~ModuleRun() {
    log_close();
    fixture::reset_program_state();
  }
  ModuleRun(const ModuleRun&) = delete;
  ModuleRun& operator=(const ModuleRun&) = delete;

  // One phase of a module, recorded as reached first (as the driver does).
  int phase(std::string_view module, int phase) {
    const int index = module_index(module);
    set_phase_reached(index, phase);
    return call_module_phase(index, phase);
  }
  // Phases 1 to 5 of a module in order, stopping at the first failure; the last result.
  int all_phases(std::string_view module) {
    for (int p = 1; p <= 5; ++p) {
      if (phase(module, p) != 1) return 0;
    }
    return 1;
  }
  // What the modules logged so far. Ends the log file: later messages reach the console only.
  std::string log() {
    log_close();
    return fixture::read_file(log_path_);
  }

 private:
  std::filesystem::path log_path_;
};

// Fills a provider's list the way its module would have.
inline void fill_list(List provider, const std::vector<std::string>& entries) {
  CodeList& list = code_list(provider);
  list.allocate(static_cast<uint32_t>(entries.size()));
  list.reset_count();
  for (const std::string& entry : entries) list.append(entry);
}

inline bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

}  // namespace item_tests
