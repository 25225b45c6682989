// Shared by the skill-table tests: runs module phases inside the test process (so that a phase
// can be run that the program would skip, and lists of other tables can be filled by hand),
// and builds templates from a header and blank rows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lookups/code_list.h"
#include "support/fixture.h"

namespace skill_tests {

// While alive: fresh code lists and registry, the run directories of the tree, the log in
// the tree's root.
class InProcessRun {
 public:
  explicit InProcessRun(const fixture::RunTree& tree);
  ~InProcessRun();
  InProcessRun(const InProcessRun&) = delete;
  InProcessRun& operator=(const InProcessRun&) = delete;
  // Calls the module's handler for one phase, as the driver would.
  int phase(std::string_view module, int phase);
  // Closes the log and returns it: call it after the last phase.
  std::string log() const;

 private:
  const fixture::RunTree& tree_;
};

// Fills a provider's list with the given entries (for lists of tables outside this group).
void fill_list_by_hand(List list, const std::vector<std::string>& entries);

// The header row followed by rows of empty cells.
std::string blank_table(const std::vector<std::string>& header, size_t rows);

// Row r (0 = header) of a table text as its cells.
std::vector<std::string> row_cells(const std::string& text, size_t r);
// The cell of column header in data row r (0-based) of a table text; "<none>" when absent.
std::string cell(const std::string& text, size_t r, std::string_view header);

bool contains(const std::string& text, std::string_view part);

}  // namespace skill_tests
