// txtrebuild-changes: what one folder of text tables changes in another, cell by cell. Tables,
// their rows and columns are read and identified as table_text.h describes; a change is a row and
// a column where the two sides differ.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "table_text.h"

namespace changes {

// The first line of a changes file.
inline constexpr std::string_view kChangesHeader = "table\trow\tcolumn\tbefore\tafter";

// Tables are read, listed and paired, and their rows and columns identified, as txtrebuild-merge
// does it (tools/tables).
using table_text::display;
using table_text::list_tables;
using table_text::Pairing;
using table_text::pair_tables;
using table_text::parse_table;
using table_text::Table;
using table_text::TableFile;

// What changed in one table.
struct Counts {
  size_t cells = 0;
  size_t rows_changed = 0;  // rows on both sides with at least one changed cell
  size_t rows_added = 0;
  size_t rows_removed = 0;
  size_t columns_added = 0;
  size_t columns_removed = 0;

  bool any() const {
    return cells != 0 || rows_changed != 0 || rows_added != 0 || rows_removed != 0 || columns_added != 0 ||
           columns_removed != 0;
  }
  Counts& operator+=(const Counts& other);
};

// Compares two tables and appends one line per change to `lines`
// ("table\trow\tcolumn\tbefore\tafter\r\n"): rows in AFTER order, then the rows found only in
// BEFORE; within a row, columns in AFTER order, then the columns found only in BEFORE.
Counts compare_tables(std::string_view table_name, const Table& before, const Table& after, std::string& lines);

// The console summary line of one table, and the total line (without the line end).
std::string table_line(std::string_view name, const Counts& counts);
std::string total_line(size_t tables_changed, size_t tables_compared, size_t only_in_one, const Counts& counts);

}  // namespace changes
