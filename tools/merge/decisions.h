// The conflicts file of txtrebuild-merge as a modder fills it in: a tab-separated table with the
// header kConflictsHeader, one line per conflict, where `take` says which text the cell gets
// (`mine`, `theirs`, `base`, or `value`: the text in `value`), and empty `take` leaves it open.
//
// It is written so that a spreadsheet reads it back unchanged: a cell holding a '"', a tab, a CR
// or a LF is wrapped in '"' with each '"' inside doubled; every other cell stands as it is.
// Reading takes what a spreadsheet saves: quoted and unquoted cells (text after a closing quote is
// kept), "\r\n", "\n" or "\r" line ends, mixed, a UTF-8 byte-order mark, columns found by their
// header text (in any case, in any order; `note` and `value` may be missing), lines of empty cells
// skipped, and the take words in any capitalisation with spaces around them. Lines are numbered
// as a spreadsheet numbers its rows: the header is line 1 (a quoted cell may hold line ends).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace merge {

// The first line of a conflicts file.
inline constexpr std::string_view kConflictsHeader = "table\trow\tcolumn\tbase\tmine\ttheirs\tnote\ttake\tvalue";

// Appends a cell as the conflicts file holds it (quoted when it must be).
void append_cell(std::string& out, std::string_view cell);
// Appends a line of the conflicts file: the cells of kConflictsHeader, each as append_cell
// writes it, tab-separated, and "\r\n".
void append_line(std::string& out, std::initializer_list<std::string_view> cells);

enum class Take { kOpen, kMine, kTheirs, kBase, kValue };
// The word of a take as the conflicts file writes it ("" for open).
std::string_view take_word(Take take);

// What identifies a conflict: the place and the three cells.
struct ConflictId {
  std::string_view table;
  std::string_view row;
  std::string_view column;
  std::string_view base;
  std::string_view mine;
  std::string_view theirs;
};

// One line of a decisions file.
struct DecisionLine {
  size_t line = 0;  // the header is line 1
  std::string table, row, column, base, mine, theirs, note, value;
  Take take = Take::kOpen;
};

class Decisions {
 public:
  // Reads a decisions file (its bytes; `file` names it in messages). False, with a message per
  // fault in `errors`, when it has no `take` column (or lacks one of the columns that identify a
  // conflict), a take that is none of the words, a quoted cell that never ends, or two lines of
  // one conflict with different decisions.
  bool read(std::string_view text, std::string_view file, std::vector<std::string>& errors);

  // The line for a conflict: a line with a take when there is one, else one without; nullptr when
  // none. Marks it as used by this merge.
  const DecisionLine* find(const ConflictId& id);
  // Whether any line names this table (so that a merge of other tables need not look).
  bool names_table(std::string_view table) const;

  // The lines that matched no conflict and hold something typed (a take or a value): stale, in
  // the file's order.
  std::vector<const DecisionLine*> stale() const;
  const std::string& file() const { return file_; }
  // Every line read, in the file's order.
  const std::vector<DecisionLine>& lines() const { return lines_; }

 private:
  std::string file_;
  std::vector<DecisionLine> lines_;
  std::vector<char> used_;
  std::unordered_map<std::string, size_t> by_id_;
  std::unordered_set<std::string> tables_;
};

}  // namespace merge
