// txtrebuild-changes: what one folder of text tables changes in another, cell by cell. Tables,
// their rows and columns are read and identified as table_text.h describes; a change is a row and
// a column where the two sides differ.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "compiled_value.h"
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
  size_t respelled = 0;  // cells that differ in bytes only, the game compiling them alike: no change

  // Whether anything changed (re-spelled cells are no change).
  bool any() const {
    return cells != 0 || rows_changed != 0 || rows_added != 0 || rows_removed != 0 || columns_added != 0 ||
           columns_removed != 0;
  }
  Counts& operator+=(const Counts& other);
};

// A row or column that one side does not have.
inline constexpr size_t kAbsent = table_text::kNone;

// One change as compare_tables finds it, for a caller that shows more than the changes file's
// line: where the row and the column are on each side (kAbsent: only on the other side) and
// their places in the changes file's order (rows: the AFTER rows by index, then the rows only
// in BEFORE numbered on; columns likewise). The views point into the two tables, except
// `row_name`, which may live only for the call (the number of a row paired by position).
struct Change {
  std::string_view row_name;
  std::string_view column;
  std::string_view before;
  std::string_view after;
  size_t before_row;
  size_t after_row;
  size_t before_column;
  size_t after_column;
  size_t row_order;
  size_t column_order;
};
using ChangeVisitor = std::function<void(const Change&)>;

// How cells are compared: by what the game compiles them to (the default), or by their bytes
// (`exact`). `rules` are the table's, the folders' lists those of BEFORE and AFTER.
struct CellRules {
  const compiled::TableRules* rules;
  compiled::FolderLists* before;
  compiled::FolderLists* after;
  compiled::Comparer* comparer;
};

// Compares two tables and appends one line per change to `lines`
// ("table\trow\tcolumn\tbefore\tafter\r\n"): rows in AFTER order, then the rows found only in
// BEFORE; within a row, columns in AFTER order, then the columns found only in BEFORE. When
// `visit` is given, it is called for each change in the same order. With `cells`, two cells of a
// row and a column both tables have are no change when the game compiles them alike: they are
// counted as re-spelled instead. Without, cells compare by their bytes.
Counts compare_tables(std::string_view table_name, const Table& before, const Table& after, std::string& lines,
                      const ChangeVisitor* visit = nullptr, const CellRules* cells = nullptr);

// The console summary line of one table, and the total line (without the line end); with
// `respelled`, they end in the count of re-spelled cells.
std::string table_line(std::string_view name, const Counts& counts, bool respelled = false);
std::string total_line(size_t tables_changed, size_t tables_compared, size_t only_in_one, const Counts& counts,
                       bool respelled = false);
// The line of a table whose only differences are re-spelled cells.
std::string respelled_line(std::string_view name, const Counts& counts);

}  // namespace changes
