// Test helpers of the world tables: converted tables read back by header name, zeroed records,
// the monster modes filled as monmode collects them, and the field checks of a record layout.
#pragma once

#include <initializer_list>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/table.h"
#include "lookups/code_list.h"
#include "lookups/key_table.h"
#include "support/in_process.h"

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

// A compiled table of n zeroed records.
inline fixture::Bin records(uint32_t size, uint32_t n) {
  fixture::Bin bin(size);
  for (uint32_t r = 0; r < n; ++r) bin.record();
  return bin;
}

using Row = std::map<std::string, std::string>;

// The data rows of a converted table, each cell under its header.
inline std::vector<Row> header_rows(const std::string& text) {
  const auto lines = rows_of(text);
  std::vector<Row> rows;
  for (size_t r = 1; r < lines.size(); ++r) {
    Row row;
    for (size_t c = 0; c < lines[0].size() && c < lines[r].size(); ++c) row[lines[0][c]] = lines[r][c];
    rows.push_back(std::move(row));
  }
  return rows;
}

// The monmode list as its module collects it: each entry a mode name and its code. The monmode
// module counts as run, so that a dependency on it leaves the list alone.
inline void fill_modes(const std::vector<std::string>& codes) {
  std::vector<std::string> names;
  for (const std::string& code : codes) names.push_back("mode " + code);
  fixture::fill_list(List::monmode, names, fixture::ProviderRun::done);
  for (uint32_t i = 0; i < codes.size(); ++i) {
    code_list(List::monmode).write_part(i, kModeCodeFrom, kModeCodeWidth, codes[i]);
  }
}

// One column's field as a layout table states it.
struct Field {
  const char* header;
  uint32_t offset;
  FieldType type;
  int32_t width;
};

// A layout's column by its header (normalised as the engine does); throws when there is none.
inline const ColumnDescriptor& layout_column(const Layout& layout, std::string_view header) {
  const ColumnDescriptor* found = layout.find(normalize_column_name(header));
  if (found == nullptr) throw std::runtime_error("no column " + std::string(header));
  return *found;
}

// Every column of the layout has a name of its own and a field inside the record; the named
// columns have exactly these fields.
inline void expect_fields(const Layout& layout, uint32_t record_size, std::initializer_list<Field> fields) {
  std::set<std::string> names;
  for (const ColumnDescriptor& descriptor : layout.descriptors()) {
    EXPECT_TRUE(names.insert(descriptor.name).second) << descriptor.name;
    EXPECT_LE(descriptor.offset + static_cast<uint32_t>(descriptor.width), record_size) << descriptor.name;
  }
  for (const Field& field : fields) {
    const ColumnDescriptor& d = layout_column(layout, field.header);
    EXPECT_EQ(d.offset, field.offset) << field.header;
    EXPECT_EQ(d.type, field.type) << field.header;
    EXPECT_EQ(d.width, field.width) << field.header;
  }
}

}  // namespace world_test
