#include "tables/skill_support.h"

#include "driver/log.h"
#include "driver/registry.h"
#include "lookups/code_list.h"

namespace skill_tests {

InProcessRun::InProcessRun(const fixture::RunTree& tree) : tree_(tree) {
  fixture::fs::create_directories(tree.output_dir);
  fixture::reset_program_state();
  set_run_dirs({tree.template_dir.string(), tree.bin_dir.string(), tree.output_dir.string()});
  log_open((tree.root / "log.txt").string());
}

InProcessRun::~InProcessRun() {
  log_close();
  fixture::reset_program_state();
}

int InProcessRun::phase(std::string_view module, int phase) {
  const int index = module_index(module);
  set_phase_reached(index, phase);
  return call_module_phase(index, phase);
}

std::string InProcessRun::log() const {
  log_close();
  return fixture::read_file(tree_.root / "log.txt");
}

void fill_list_by_hand(List list, const std::vector<std::string>& entries) {
  CodeList& codes = code_list(list);
  codes.allocate(static_cast<uint32_t>(entries.size()));
  codes.reset_count();
  for (const std::string& entry : entries) codes.append(entry);
}

std::string blank_table(const std::vector<std::string>& header, size_t rows) {
  std::vector<std::vector<std::string>> all = {header};
  for (size_t r = 0; r < rows; ++r) all.emplace_back(header.size());
  return fixture::table(all);
}

std::vector<std::string> row_cells(const std::string& text, size_t r) {
  size_t start = 0;
  for (size_t i = 0; i < r; ++i) {
    start = text.find("\r\n", start);
    if (start == std::string::npos) return {};
    start += 2;
  }
  const size_t end = text.find("\r\n", start);
  if (end == std::string::npos) return {};
  std::vector<std::string> cells;
  const std::string line = text.substr(start, end - start);
  size_t from = 0;
  for (;;) {
    const size_t tab = line.find('\t', from);
    cells.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
    if (tab == std::string::npos) break;
    from = tab + 1;
  }
  return cells;
}

std::string cell(const std::string& text, size_t r, std::string_view header) {
  const std::vector<std::string> names = row_cells(text, 0);
  const std::vector<std::string> cells = row_cells(text, r + 1);
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == header) return i < cells.size() ? cells[i] : "<none>";
  }
  return "<none>";
}

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

}  // namespace skill_tests
