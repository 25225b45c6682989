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
//
// Decisions (decisions.h) settle conflicts: the cell gets the chosen text. For a removal conflict,
// taking the side that removed the row or column keeps it removed; any other take brings it back
// (when any line of that row or column does so) where the side that kept it has it: a row MINE
// kept stands where MINE has it, one THEIRS kept where an added row of THEIRS would stand, and
// likewise columns. A brought-back row's cells are the keeping side's, its conflicts as decided.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "compiled_value.h"
#include "decisions.h"
#include "table_text.h"

namespace merge {

using table_text::Table;

// What each side brought to one merged table.
struct Counts {
  size_t from_mine = 0;    // cells MINE changed (also when THEIRS changed them alike)
  size_t from_theirs = 0;  // cells only THEIRS changed
  size_t rows_added = 0;
  size_t rows_removed = 0;  // rows BASE has and the result lacks
  size_t columns_added = 0;
  size_t columns_removed = 0;
  size_t conflicts = 0;
  size_t settled = 0;  // of the conflicts, those a decision settled
  size_t rows = 0;     // the result's rows and columns
  size_t columns = 0;
  size_t respelled = 0;  // cells where a side only re-spelled a value (the game compiles it alike)

  Counts& operator+=(const Counts& other);
  bool any() const {
    return from_mine != 0 || from_theirs != 0 || rows_added != 0 || rows_removed != 0 || columns_added != 0 ||
           columns_removed != 0 || conflicts != 0;
  }
};

// A row or column of the merge: its index in each version (table_text::kNone where a version
// lacks it), its place in the page's order (the result's, then the removed ones in BASE's
// order), whether the result has it and whether a decision brought it back.
struct Place {
  size_t base;
  size_t mine;
  size_t theirs;
  size_t order;
  bool in_result;
  bool back;
};

// A cell the page marks: what the result took from a side, a conflict open or settled, or a cell
// of BASE with text in a row or column the result lacks.
enum class MarkKind { kMine, kTheirs, kConflict, kSettled, kRemoved };
struct Mark {
  MarkKind kind;
  const Place& row;
  std::string_view row_name;
  const Place& column;
  std::string_view header;
  std::string_view base;
  std::string_view mine;
  std::string_view theirs;
  std::string_view result;  // the merged cell (empty where the result lacks it)
  Take take;                // settled: the decision
};
// Called for each marked cell in the page's order: rows, and within a row columns.
using MarkVisitor = std::function<void(const Mark&)>;

// Merges one table: appends the merged table to `merged` (the header first, every row as wide as
// the header, tab-separated, "\r\n" line ends; nothing when it has neither columns nor rows) and
// one line per conflict to `conflicts` (the cells of kConflictsHeader), in the result's row order
// followed by the removed rows in BASE's order, and within a row in the result's column order
// followed by the removed columns in BASE's order. `decisions` (may be null) settle conflicts;
// their settled ones carry the take and the text applied, the open ones the value their line had.
// False, with `error` set and nothing useful appended, when lines of one removed row or column
// disagree (one keeps it removed, one brings it back).
//
// With `cells`, two versions of a cell that the game compiles alike count as equal (a side that
// only re-spelled BASE's value has not changed it, two sides that changed it alike agree), for
// cells of a row and a column both versions have; such cells are counted as re-spelled. Without,
// cells compare by their bytes.
//
// With `spill`, the merged table is handed to it in pieces (of about kSpillBytes, `merged` cleared
// after each) as it is made, so that a large table is not held whole; what is left of it is in
// `merged` at the end.
inline constexpr size_t kSpillBytes = size_t{1} << 20;
using Spill = std::function<void(std::string_view)>;
struct CellRules {
  const compiled::TableRules* rules;
  compiled::FolderLists* base;
  compiled::FolderLists* mine;
  compiled::FolderLists* theirs;
  compiled::Comparer* comparer;
};
bool merge_tables(std::string_view table_name, const Table& base, const Table& mine, const Table& theirs,
                  Decisions* decisions, const MarkVisitor* visit, std::string& merged, std::string& conflicts,
                  Counts& counts, std::string& error, const CellRules* cells = nullptr,
                  const Spill* spill = nullptr);

// Console lines (without the line end): a merged table, a table taken whole from one side, the
// total, and the decisions' outcome; with `respelled`, a merged table's and the total end in the
// count of re-spelled cells.
std::string merged_line(std::string_view name, const Counts& counts, bool respelled = false);
std::string whole_line(std::string_view name, bool from_mine);
std::string total_line(size_t tables_merged, size_t tables_whole, const Counts& counts, bool respelled = false);
std::string settled_line(std::string_view decisions_file, size_t settled, size_t stale, size_t open);

}  // namespace merge
