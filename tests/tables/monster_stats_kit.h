// Helpers of the monstats and monstats2 tests: converted tables read back by header name, and
// conversions run in-process with code lists of other modules filled by the test.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "driver/log.h"
#include "driver/registry.h"
#include "lookups/code_list.h"
#include "support/fixture.h"

namespace monster_stats_test {

using Row = std::map<std::string, std::string>;

// The data rows of a converted table, each cell under its header.
inline std::vector<Row> rows_of(const std::string& text) {
  std::vector<std::vector<std::string>> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::vector<std::string> cells;
    const std::string_view line(text.data() + start, end - start);
    size_t from = 0;
    while (true) {
      const size_t tab = line.find('\t', from);
      cells.emplace_back(line.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from));
      if (tab == std::string_view::npos) break;
      from = tab + 1;
    }
    lines.push_back(std::move(cells));
    start = end + 2;
  }
  std::vector<Row> rows;
  for (size_t r = 1; r < lines.size(); ++r) {
    Row row;
    for (size_t c = 0; c < lines[0].size() && c < lines[r].size(); ++c) row[lines[0][c]] = lines[r][c];
    rows.push_back(std::move(row));
  }
  return rows;
}

// A run tree whose modules are called phase by phase in this process. Every code list starts
// empty and is cleared again at the end, as is the tc offset.
class InProcessRun {
 public:
  InProcessRun() {
    std::filesystem::create_directory(tree.output_dir);
    reset_code_lists();
    set_tc_offset(0);
    fill_registry();
    set_run_dirs({tree.template_dir.string(), tree.bin_dir.string(), tree.output_dir.string()});
    log_open((tree.root / "log.txt").string());
  }
  ~InProcessRun() {
    log_close();
    reset_code_lists();
    set_tc_offset(0);
    fill_registry();
  }
  InProcessRun(const InProcessRun&) = delete;
  InProcessRun& operator=(const InProcessRun&) = delete;

  // Calls one phase of a module as the driver does (recording it as the phase reached).
  int phase(std::string_view module, int phase_number) const {
    const int index = module_index(module);
    set_phase_reached(index, phase_number);
    return call_module_phase(index, phase_number);
  }
  std::vector<Row> rows(std::string_view table) const { return rows_of(tree.output(table)); }

  fixture::RunTree tree;
};

// Fills a provider's list with these entries, in order.
inline void fill_list(List provider, const std::vector<std::string>& entries, bool trim = true) {
  CodeList& list = code_list(provider);
  list.allocate(static_cast<uint32_t>(entries.size()));
  for (const std::string& entry : entries) list.append(entry, trim);
}

// Fills the monmode list: each entry a mode name and its code.
inline void fill_modes(const std::vector<std::string>& codes) {
  CodeList& modes = code_list(List::monmode);
  modes.allocate(static_cast<uint32_t>(codes.size()));
  for (uint32_t i = 0; i < codes.size(); ++i) {
    modes.append("mode " + codes[i]);
    modes.write_part(i, 32, 20, codes[i]);
  }
}

}  // namespace monster_stats_test
