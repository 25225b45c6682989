// In-process runs of the monster support modules: lists of other tables can be filled by the
// test before a module's phase runs, and every list is cleared again afterwards.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "driver/log.h"
#include "driver/registry.h"
#include "lookups/code_list.h"
#include "support/fixture.h"

namespace monster_support_test {

// One run of the program inside the test: the registry filled, the tree's directories set,
// the log going to a file of the tree.
class InProcess {
 public:
  explicit InProcess(const fixture::RunTree& tree) : log_path_(tree.root / "log.txt") {
    std::filesystem::create_directories(tree.output_dir);
    reset_code_lists();
    set_tc_offset(0);
    fill_registry();
    set_run_dirs({tree.template_dir.string(), tree.bin_dir.string(), tree.output_dir.string()});
    log_open(log_path_.string());
  }
  ~InProcess() {
    log_close();
    reset_code_lists();
    set_tc_offset(0);
  }
  InProcess(const InProcess&) = delete;
  InProcess& operator=(const InProcess&) = delete;

  // Runs the module's phases first..last as the driver does; 1 when every phase succeeded.
  int phases(std::string_view module, int first, int last) {
    const int index = module_index(module);
    for (int phase = first; phase <= last; ++phase) {
      set_phase_reached(index, phase);
      if (call_module_phase(index, phase) != 1) return 0;
    }
    return 1;
  }
  int phase(std::string_view module, int phase) { return phases(module, phase, phase); }

  // What was logged so far; the log ends with this call.
  std::string log() {
    log_close();
    return fixture::read_file(log_path_);
  }

 private:
  std::filesystem::path log_path_;
};

// Marks the provider's module as run, so that a dependency on it leaves the list alone.
inline void mark_provider_run(const CodeList& list) {
  const int index = module_index(list.provider());
  if (index < kModuleCount) set_phase_reached(index, 5);
}

// Fills a provider's list as its own module would have (after the InProcess is made).
inline void fill_list(List provider, std::initializer_list<std::string_view> entries) {
  CodeList& list = code_list(provider);
  mark_provider_run(list);
  list.allocate(static_cast<uint32_t>(entries.size()));
  for (const std::string_view entry : entries) list.append(entry);
}

// The monster modes: name in bytes 0-31, code in bytes 32-51.
inline void fill_modes(std::initializer_list<std::string_view> codes) {
  CodeList& list = code_list(List::monmode);
  mark_provider_run(list);
  list.allocate(static_cast<uint32_t>(codes.size()));
  uint32_t index = 0;
  for (const std::string_view code : codes) {
    list.append("mode name");
    list.write_part(index++, 32, 20, code);
  }
}

inline bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

}  // namespace monster_support_test
