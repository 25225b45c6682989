// txtrebuild-merge: the changes two versions (MINE and THEIRS) make to a BASE version of a text
// table, combined into one table, with the cells they both changed differently listed.
//
// Rows and columns are identified as table_text.h describes (rows by name only when all three
// versions have row names). A row or column is in the result when MINE and THEIRS both have it,
// or when one has it and BASE does not (added); one that BASE has and a side lacks was removed.
// Columns come in MINE's order, then those only THEIRS added in THEIRS's order; rows in MINE's
// order, with each row only THEIRS added right after the row before it in THEIRS that is in the
// result (first when there is none). A cell is THEIRS's where MINE's equals BASE's, and MINE's
// otherwise; where both changed it differently, it is a conflict and MINE's stays. A cell that
// one side changed (compared with BASE, a missing cell being empty) in a row or column the other
// side removed stays removed, and is a conflict noted "removed in mine" or "removed in theirs".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "table_text.h"

namespace merge {

using table_text::Table;

// The first line of a conflicts file.
inline constexpr std::string_view kConflictsHeader = "table\trow\tcolumn\tbase\tmine\ttheirs\tnote";

// What each side brought to one merged table.
struct Counts {
  size_t from_mine = 0;    // cells MINE changed (also when THEIRS changed them alike)
  size_t from_theirs = 0;  // cells only THEIRS changed
  size_t rows_added = 0;
  size_t rows_removed = 0;
  size_t columns_added = 0;
  size_t columns_removed = 0;
  size_t conflicts = 0;

  Counts& operator+=(const Counts& other);
};

// Merges one table: appends the merged table to `merged` (the header first, every row as wide as
// the header, tab-separated, "\r\n" line ends; nothing when it has neither columns nor rows) and
// one line per conflict to `conflicts` ("table\trow\tcolumn\tbase\tmine\ttheirs\tnote\r\n"), in
// the result's row order followed by the removed rows in BASE's order, and within a row in the
// result's column order followed by the removed columns in BASE's order.
Counts merge_tables(std::string_view table_name, const Table& base, const Table& mine, const Table& theirs,
                    std::string& merged, std::string& conflicts);

// Console lines (without the line end): a merged table, a table taken whole from one side, and
// the total.
std::string merged_line(std::string_view name, const Counts& counts);
std::string whole_line(std::string_view name, bool from_mine);
std::string total_line(size_t tables_merged, size_t tables_whole, const Counts& counts);

}  // namespace merge
