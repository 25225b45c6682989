// txtrebuild-changes: what one folder of text tables changes in another, cell by cell.
//
// A table is a file whose name ends in ".txt" (any case). Its lines end in "\r\n" or "\n" (a last
// line without one counts, a final empty line does not), its cells are separated by tabs and its
// first line is the header. Columns pair by header text (the i-th occurrence of a text with the
// i-th occurrence on the other side); rows pair by their first cell when that cell is non-empty
// and unique in both files, otherwise by position. A cell that is missing on one side is the
// empty text; a change is a row and a column where the two sides differ.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace changes {

namespace fs = std::filesystem;

// The first line of a changes file.
inline constexpr std::string_view kChangesHeader = "table\trow\tcolumn\tbefore\tafter";

// A table split into cells. The views point into the text it was parsed from; data rows keep
// only the cells under the header's columns.
struct Table {
  std::vector<std::string_view> header;
  std::vector<std::string_view> cells;  // the data rows' cells, one row after the other
  std::vector<size_t> row_start;        // row r is cells[row_start[r], row_start[r + 1])

  size_t rows() const { return row_start.empty() ? 0 : row_start.size() - 1; }
  std::span<const std::string_view> row(size_t r) const {
    return {cells.data() + row_start[r], row_start[r + 1] - row_start[r]};
  }
};

Table parse_table(std::string_view text);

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

// A row or column that one side does not have.
inline constexpr size_t kAbsent = std::numeric_limits<size_t>::max();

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

// Compares two tables and appends one line per change to `lines`
// ("table\trow\tcolumn\tbefore\tafter\r\n"): rows in AFTER order, then the rows found only in
// BEFORE; within a row, columns in AFTER order, then the columns found only in BEFORE. When
// `visit` is given, it is called for each change in the same order.
Counts compare_tables(std::string_view table_name, const Table& before, const Table& after, std::string& lines,
                      const ChangeVisitor* visit = nullptr);

// A table file of a folder: its name (as bytes; UTF-8 on Windows) and its path.
struct TableFile {
  std::string name;
  fs::path path;
};

// The table files of a folder in byte order of their names; false with `error` set when the
// folder is missing, is not a folder or cannot be listed.
bool list_tables(const fs::path& dir, std::vector<TableFile>& tables, std::string& error);

// Tables of two folders paired by name ignoring ASCII case. Within a group of names that differ
// only by case, names that are exactly equal pair first, then the rest in byte order; what is
// left over is in one folder only. Indexes point into the two lists given.
struct Pairing {
  std::vector<std::pair<size_t, size_t>> pairs;  // (before, after), by AFTER name in byte order
  std::vector<size_t> only_before;
  std::vector<size_t> only_after;
};

Pairing pair_tables(const std::vector<TableFile>& before, const std::vector<TableFile>& after);

// A path as bytes for messages: the native narrow form, or UTF-8 when that cannot represent it.
std::string display(const fs::path& path);

// The console summary line of one table, and the total line (without the line end).
std::string table_line(std::string_view name, const Counts& counts);
std::string total_line(size_t tables_changed, size_t tables_compared, size_t only_in_one, const Counts& counts);

}  // namespace changes
