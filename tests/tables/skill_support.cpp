/*
 * Builds blank skill tables for tests and reads converted ones back by row and header name.
 * Template text and binary records are generated with the same row count, so they line up row for
 * row. The reading side rests on row_cells, which cell uses for both the header and the data. Two
 * further helpers compare layouts with expected columns and count their flags.
 */
#include "tables/skill_support.h"

#include <gtest/gtest.h>

namespace skill_tests {

std::string blank_table(const std::vector<std::string>& header, size_t rows) {
  std::vector<std::vector<std::string>> all = {header};
  // Each added row is a vector of header.size() empty strings, so it has as many cells as the
  // header.
  for (size_t r = 0; r < rows; ++r) all.emplace_back(header.size());
  return fixture::table(all);
}

void add_blank_table(const fixture::RunTree& tree, std::string_view name, const std::vector<std::string>& header,
                     uint32_t rows) {
  struct Size {
    std::string_view name;
    uint32_t record_size;
  };
  constexpr Size kSizes[] = {{"skills", 572}, {"skilldesc", 288}, {"missiles", 420}, {"states", 60}};
  uint32_t record_size = 0;
  for (const Size& size : kSizes) record_size = size.name == name ? size.record_size : record_size;
  // An unknown name fails here and returns before either file is added, leaving the tree as it
  // was.
  ASSERT_NE(record_size, 0U) << name << " is no skill table";
  fixture::Bin bin(record_size);
  for (uint32_t r = 0; r < rows; ++r) bin.record();
  tree.add_template(name, blank_table(header, rows));
  tree.add_bin(name, bin.bytes());
}

// Row 0 is the header. A line counts only if it ends in "\r\n", so "a\tb\r\n" gives two cells for
// row 0 and an empty vector for row 1. A trailing tab gives an empty last cell.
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

void expect_columns(const Layout& layout, std::initializer_list<ExpectedColumn> expected) {
  for (const ExpectedColumn& e : expected) {
    const ColumnDescriptor* column = layout.find(normalize_column_name(e.header));
    // A missing column ends this helper at once, since column is dereferenced below; the columns
    // after it go unchecked.
    ASSERT_NE(column, nullptr) << e.header;
    EXPECT_EQ(column->offset, e.offset) << e.header;
    EXPECT_EQ(column->type, e.type) << e.header;
    EXPECT_EQ(column->width, e.width) << e.header;
  }
}

size_t flag_column_count(const Layout& layout) {
  size_t flags = 0;
  // A negative bit marks a column that is not a flag; bit 0 is a valid flag and is counted.
  for (const ColumnDescriptor& column : layout.descriptors()) flags += column.bit >= 0 ? 1 : 0;
  return flags;
}

}  // namespace skill_tests
