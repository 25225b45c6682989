// Test helpers of the world tables: one-module runs of the program and in-process calls of a
// module's handler.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "driver/log.h"
#include "driver/registry.h"
#include "support/fixture.h"

namespace world_test {

inline bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// Runs the program on the tree for one module.
inline fixture::RunResult run_module(const fixture::RunTree& tree, const std::string& module) {
  return fixture::run_tree(tree, {"-file", module});
}

inline RunDirs dirs_of(const fixture::RunTree& tree) {
  return {tree.template_dir.string(), tree.bin_dir.string(), tree.output_dir.string()};
}

// Calls one phase of a module's handler in this process, the log going to log_path.
inline int call_phase(const fixture::RunTree& tree, std::string_view module, int phase) {
  std::filesystem::create_directories(tree.output_dir);
  fill_registry();
  const ModuleHandler handler = module_entry(module_index(module)).handler;
  if (handler == nullptr) return -1;
  return handler(dirs_of(tree), phase);
}

// Like call_phase, returning what the call logged.
inline std::string logged_phase(const fixture::RunTree& tree, std::string_view module, int phase, int* result) {
  const auto log_path = tree.root / "phase-log.txt";
  log_open(log_path.string());
  *result = call_phase(tree, module, phase);
  log_close();
  return fixture::read_file(log_path);
}

}  // namespace world_test

namespace world_test {

// A text table split into rows of cells ("\r\n" ends every row).
inline std::vector<std::vector<std::string>> rows_of(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::vector<std::string> cells;
    size_t cell = start;
    for (;;) {
      const size_t tab = text.find('\t', cell);
      if (tab == std::string::npos || tab > end) {
        cells.push_back(text.substr(cell, end - cell));
        break;
      }
      cells.push_back(text.substr(cell, tab - cell));
      cell = tab + 1;
    }
    rows.push_back(cells);
    start = end + 2;
  }
  return rows;
}

// The cells of one column (by its header name), row by row after the header.
inline std::vector<std::string> column(const std::string& text, const std::string& name) {
  const auto rows = rows_of(text);
  std::vector<std::string> cells;
  if (rows.empty()) return cells;
  size_t at = 0;
  while (at < rows[0].size() && rows[0][at] != name) ++at;
  for (size_t r = 1; r < rows.size(); ++r) cells.push_back(at < rows[r].size() ? rows[r][at] : "<missing>");
  return cells;
}

}  // namespace world_test
