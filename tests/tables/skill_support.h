// Shared by the skill-table tests (skills, skilldesc, missiles, states): blank tables of the
// four, the cells of a converted table, and the check of a layout's columns. The tests run the
// modules with fixture::InProcessRun.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/table.h"
#include "support/fixture.h"

namespace skill_tests {

// The header row followed by rows of empty cells.
std::string blank_table(const std::vector<std::string>& header, size_t rows);
// One of the four skill tables with this many rows: the template's header and blank rows, and
// a .bin of as many zeroed records of the table's size.
void add_blank_table(const fixture::RunTree& tree, std::string_view name, const std::vector<std::string>& header,
                     uint32_t rows);

// Row r (0 = header) of a table text as its cells.
std::vector<std::string> row_cells(const std::string& text, size_t r);
// The cell of column header in data row r (0-based) of a table text; "<none>" when absent.
std::string cell(const std::string& text, size_t r, std::string_view header);

// A column as a layout must hold it.
struct ExpectedColumn {
  std::string_view header;
  uint32_t offset;
  FieldType type;
  int32_t width;
};
// Checks each expected column's field in the layout.
void expect_columns(const Layout& layout, std::initializer_list<ExpectedColumn> expected);
// The layout's flag columns.
size_t flag_column_count(const Layout& layout);

}  // namespace skill_tests
