// In-process runs of one table module: a scratch run tree, the registry filled and pointed at
// it, code lists filled directly for the providers a test stands in for, and every list
// cleared again afterwards.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "driver/registry.h"
#include "lookups/code_list.h"
#include "support/fixture.h"

namespace table_run {

class ModuleRun {
 public:
  ModuleRun() {
    std::filesystem::create_directory(tree.output_dir);
    fill_registry();  // the lists a test filled before stay
    set_run_dirs({tree.template_dir.string(), tree.bin_dir.string(), tree.output_dir.string()});
  }
  ~ModuleRun() { fixture::reset_program_state(); }
  ModuleRun(const ModuleRun&) = delete;
  ModuleRun& operator=(const ModuleRun&) = delete;

  // Calls one phase of a module's handler and returns its result.
  int phase(std::string_view module, int number) const { return call_module_phase(module_index(module), number); }

  fixture::RunTree tree;
};

// Gives a provider's list exactly these entries, as its phase 1 would have collected them.
inline void fill_list(List provider, std::initializer_list<std::string_view> entries) {
  CodeList& list = code_list(provider);
  list.release();
  list.reset_count();
  list.allocate(static_cast<uint32_t>(entries.size()));
  for (const std::string_view entry : entries) list.append(entry);
}

// A list of n generated entries: prefix + position.
inline void fill_numbered_list(List provider, std::string_view prefix, uint32_t n) {
  CodeList& list = code_list(provider);
  list.release();
  list.reset_count();
  list.allocate(n);
  for (uint32_t i = 0; i < n; ++i) list.append(std::string(prefix) + std::to_string(i));
}

}  // namespace table_run
