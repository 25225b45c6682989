// Fuzzes the table reading and the row and column identities shared by txtrebuild-changes and
// txtrebuild-merge. Input: two or three tables separated by byte 0x01 (A, X and, when present, Y,
// which holds any further 0x01 bytes; a single table is compared and merged with itself). Checks:
// - every change txtrebuild-changes finds between A and X names a row and a column that exist;
// - merging a table with itself gives it back, without conflicts: X merged on any base with X on
//   both sides (on itself too, for a single table) and with BASE as THEIRS gives X byte for byte
//   as a merge writes it; with BASE as MINE a table in which txtrebuild-changes finds no change
//   against X (the result takes MINE's column order, so only when X keeps BASE's first column
//   first: the first column names the rows);
// - merging A, X and Y gives a table whose rows are as wide as its header and conflicts that name
//   a row and a column that exist, in a conflicts file that reads back as decisions;
// - those conflicts, each decided `base` (which brings every removed row or column back), are all
//   settled by a second merge, none stale, and a third merge with the conflicts file the second
//   wrote gives the same table and the same file;
// - the last part read as a decisions file (quoted cells and all) and, when it reads, applied to
//   that merge: an error is fine, rows as wide as the header otherwise;
// - cells compared by what the game compiles them to, the tables read as skills.txt (numbers,
//   codes and formulas; every providing table read as A): each change found by bytes is a change
//   or a re-spelling, the changes are among those found by bytes, and the merge of A, X and Y has
//   no more conflicts than by bytes, rows as wide as its header, and X on X is X.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "changes.h"
#include "fuzz_kit.h"
#include "merge.h"

namespace {

using table_text::Table;

void make_seeds(const std::filesystem::path& dir, const std::filesystem::path& examples) {
  const std::string sep = "\x01";
  fuzz_kit::write_seed(dir, "keyed",
                       "name\tcost\tspeed\r\naxe\t10\t5\r\nbow\t20\t7\r\n" + sep +
                           "name\tspeed\tcost\tnew\r\nbow\t7\t21\tx\r\ndart\t1\t2\r\n" + sep +
                           "name\tcost\r\naxe\t11\r\nbow\t20\r\nelk\t3\r\n");
  fuzz_kit::write_seed(dir, "respelled",
                       "skill\tId\treqlevel\tsrvmissile\tprgcalc1\r\nsk0\t0\t\tm0\t(1+2)*3\r\nsk1\t1\t5\tm1\tmin(1,2)\r\n" +
                           sep + "skill\tId\treqlevel\tsrvmissile\tprgcalc1\r\nsk0\t00\t0\t\"m0\"\t( 1 + 2 ) * 3\r\n"
                                 "sk1\t+1\t6\tm1\tmin( 1,2 )\r\n" +
                           sep + "skill\tId\treqlevel\tprgcalc1\r\nsk0\t0\t7\t1+2*3\r\n");
  fuzz_kit::write_seed(
      dir, "positional",
      "lvl\tv\nl\ta\nl\tb\n\n" + sep + "lvl\tv\r\nl\tA\r\n" + sep + "lvl\tv\tv\r\nl\ta\tc\r\nl\tb\r\nm\r\n");
  // The last part both a table and a decisions file: quoted cells, a removal decision, line ends
  // of every kind.
  fuzz_kit::write_seed(dir, "decided",
                       "name\tcost\tspeed\r\naxe\t10\t5\r\nbow\t20\t7\r\n" + sep +
                           "name\tcost\r\naxe\t11\r\nbow\t\"2\"\r\n" + sep +
                           "\xEF\xBB\xBFtable\trow\tcolumn\tbase\tmine\ttheirs\tnote\tTake\tvalue\n"
                           "t\taxe\tcost\t10\t11\t12\t\t Value \t\"a\"\"b\r\"\r"
                           "t\tbow\tspeed\t7\t\t8\tremoved in mine\tmine\t\r\n");
  fuzz_kit::write_seed(dir, "repeated",
                       "id\tlvl\tlvl\tlvl\r\nfire\t1\t2\t3\r\n" + sep + "id\tlvl\tmana\tlvl\r\nfire\t1\t9\t5\r\nice\r" +
                           sep + "lvl\tid\r\n");
  // The first lines and columns of two sample tables.
  for (const char* name : {"weapons.txt", "monstats.txt"}) {
    std::string head;
    const std::string text = fuzz_kit::read_file(examples / "template" / name);
    size_t at = 0;
    for (int line = 0; line < 3 && at < text.size(); ++line) {
      const size_t end = std::min(text.find('\n', at), text.size());
      const std::string_view row = std::string_view(text).substr(at, end - at);
      size_t cut = 0;
      for (int cell = 0; cell < 12 && cut != std::string_view::npos; ++cell) cut = row.find('\t', cut + 1);
      head += std::string(row.substr(0, cut)) + "\n";
      at = end + 1;
    }
    std::string changed = head;
    changed.insert(changed.find('\n') + 1, "new row\t1\n");
    fuzz_kit::write_seed(dir, name, head + sep + changed + sep + head.substr(0, head.rfind('\n', head.size() - 2) + 1));
  }
}

// The lines of a changes text, split into their tab-separated fields. Cells hold neither tabs nor
// line ends, so each line has exactly `fields` of them.
std::vector<std::vector<std::string_view>> records(std::string_view text, size_t fields) {
  std::vector<std::vector<std::string_view>> lines;
  while (!text.empty()) {
    const size_t end = text.find("\r\n");
    if (end == std::string_view::npos) __builtin_trap();
    std::vector<std::string_view> line;
    std::string_view rest = text.substr(0, end);
    for (size_t tab; (tab = rest.find('\t')) != std::string_view::npos; rest.remove_prefix(tab + 1)) {
      line.push_back(rest.substr(0, tab));
    }
    line.push_back(rest);
    if (line.size() != fields) __builtin_trap();
    lines.push_back(line);
    text.remove_prefix(end + 2);
  }
  return lines;
}

// The row names and header texts of some versions of a table, as the row identities name them.
struct Names {
  bool by_name;
  size_t rows = 0;                                   // by position: the names are 1 to rows
  std::unordered_set<std::string_view> first_cells;  // by name
  std::unordered_set<std::string_view> columns;
  Names(std::initializer_list<const Table*> versions) : by_name(table_text::rows_by_name(versions)) {
    for (const Table* table : versions) {
      rows = std::max(rows, table->rows());
      for (size_t r = 0; by_name && r < table->rows(); ++r) first_cells.insert(table->row(r)[0]);
      columns.insert(table->header.begin(), table->header.end());
    }
  }
  void check(std::string_view row, std::string_view column) const {
    if (columns.count(column) == 0) __builtin_trap();
    if (by_name) {
      if (first_cells.count(row) == 0) __builtin_trap();
    } else {
      size_t number = 0;
      for (char c : row) {
        if (c < '0' || c > '9' || number > rows) __builtin_trap();
        number = number * 10 + static_cast<size_t>(c - '0');
      }
      if (row.empty() || row[0] == '0' || number == 0 || number > rows) __builtin_trap();
    }
  }
};

// A table as a merge writes it: the header, then every row as wide as the header.
std::string written(const Table& table) {
  std::string text;
  if (table.header.empty()) return text;
  for (size_t r = 0; r <= table.rows(); ++r) {
    for (size_t c = 0; c < table.header.size(); ++c) {
      if (c != 0) text += '\t';
      text += r == 0 ? table.header[c] : table.cell(r - 1, c);
    }
    text += "\r\n";
  }
  return text;
}

// A merge without conflicts; returns the merged table.
std::string merged_without_conflicts(const Table& base, const Table& mine, const Table& theirs) {
  std::string merged;
  std::string conflicts;
  merge::Counts counts;
  std::string error;
  if (!merge::merge_tables("t", base, mine, theirs, nullptr, nullptr, merged, conflicts, counts, error)) {
    __builtin_trap();
  }
  if (counts.conflicts != 0 || !conflicts.empty()) __builtin_trap();
  return merged;
}

// A conflicts file's lines read back as decisions (they must read).
merge::Decisions read_back(std::string_view conflicts) {
  merge::Decisions decisions;
  std::vector<std::string> errors;
  if (!decisions.read(std::string(merge::kConflictsHeader) + "\r\n" + std::string(conflicts), "c", errors)) {
    __builtin_trap();
  }
  return decisions;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_kit::initialize(make_seeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The parts are views into the input (no copies: every input is split).
  std::vector<std::string_view> parts;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  for (size_t start = 0;;) {
    const size_t end = parts.size() < 2 ? input.find('\x01', start) : std::string_view::npos;
    parts.push_back(input.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  const Table a = table_text::parse_table(parts[0]);
  const Table x = table_text::parse_table(parts.size() > 1 ? parts[1] : parts[0]);
  const Table y = table_text::parse_table(parts.size() > 2 ? parts[2] : parts[0]);

  std::string changes;
  const changes::Counts counts = changes::compare_tables("t", a, x, changes);
  const Names compared = {&a, &x};
  const auto changed = records(changes, 5);
  if (changed.size() != counts.cells) __builtin_trap();
  for (const auto& change : changed) {
    if (change[0] != "t" || change[3] == change[4]) __builtin_trap();
    compared.check(change[1], change[2]);
  }

  // MINE's rows and columns in MINE's order: X itself, byte for byte as written.
  const std::string x_written = written(x);
  if (merged_without_conflicts(a, x, x) != x_written) __builtin_trap();  // a single table: X on X
  if (merged_without_conflicts(a, x, a) != x_written) __builtin_trap();
  // THEIRS's rows and columns in BASE's order: no change against X.
  if (a.header.empty() || x.header.empty() || a.header[0] == x.header[0]) {
    const std::string merged = merged_without_conflicts(a, a, x);
    if (changes::compare_tables("t", x, table_text::parse_table(merged), changes).any()) __builtin_trap();
  }

  std::string merged;
  std::string conflicts;
  merge::Counts merge_counts;
  std::string error;
  if (!merge::merge_tables("t", a, x, y, nullptr, nullptr, merged, conflicts, merge_counts, error)) __builtin_trap();
  const auto rows_as_wide_as_header = [](const std::string& text) {
    const Table result = table_text::parse_table(text);
    for (size_t r = 0; r < result.rows(); ++r) {
      if (result.row(r).size() != result.header.size()) __builtin_trap();
    }
  };
  rows_as_wide_as_header(merged);
  const Names merged_names = {&a, &x, &y};
  const merge::Decisions listed = read_back(conflicts);
  if (listed.lines().size() != merge_counts.conflicts) __builtin_trap();
  for (const merge::DecisionLine& conflict : listed.lines()) {
    if (conflict.table != "t") __builtin_trap();
    merged_names.check(conflict.row, conflict.column);
  }

  // Every conflict settled by taking BASE's cell, then merged again with what that wrote.
  std::string decided;
  for (const merge::DecisionLine& line : listed.lines()) {
    merge::append_line(decided, {line.table, line.row, line.column, line.base, line.mine, line.theirs, line.note,
                                 "base", ""});
  }
  merge::Decisions decisions = read_back(decided);
  std::string settled_table;
  std::string settled_conflicts;
  merge::Counts settled_counts;
  if (!merge::merge_tables("t", a, x, y, &decisions, nullptr, settled_table, settled_conflicts, settled_counts,
                           error)) {
    __builtin_trap();
  }
  if (settled_counts.conflicts != merge_counts.conflicts || settled_counts.settled != settled_counts.conflicts ||
      !decisions.stale().empty()) {
    __builtin_trap();
  }
  rows_as_wide_as_header(settled_table);
  merge::Decisions again = read_back(settled_conflicts);
  std::string again_table;
  std::string again_conflicts;
  merge::Counts again_counts;
  if (!merge::merge_tables("t", a, x, y, &again, nullptr, again_table, again_conflicts, again_counts, error) ||
      again_table != settled_table || again_conflicts != settled_conflicts) {
    __builtin_trap();
  }

  // By what the game compiles the cells to.
  const compiled::TableRules rules("skills.txt");
  compiled::FolderLists lists([&](std::string_view) { return std::optional<std::string>(std::string(parts[0])); });
  compiled::Comparer comparer;
  std::string compiled_changes;
  const changes::CellRules change_rules = {&rules, &lists, &lists, &comparer};
  const changes::Counts compiled_counts = changes::compare_tables("t", a, x, compiled_changes, nullptr, &change_rules);
  if (compiled_counts.cells + compiled_counts.respelled != counts.cells ||
      records(compiled_changes, 5).size() != compiled_counts.cells) {
    __builtin_trap();
  }
  std::unordered_set<std::string_view> exact_lines;
  for (size_t start = 0; start < changes.size();) {
    const size_t end = changes.find("\r\n", start) + 2;
    exact_lines.insert(std::string_view(changes).substr(start, end - start));
    start = end;
  }
  for (size_t start = 0; start < compiled_changes.size();) {
    const size_t end = compiled_changes.find("\r\n", start) + 2;
    if (exact_lines.count(std::string_view(compiled_changes).substr(start, end - start)) == 0) __builtin_trap();
    start = end;
  }
  const merge::CellRules merge_rules = {&rules, &lists, &lists, &lists, &comparer};
  std::string compiled_merged;
  std::string compiled_conflicts;
  merge::Counts compiled_merge_counts;
  if (!merge::merge_tables("t", a, x, y, nullptr, nullptr, compiled_merged, compiled_conflicts, compiled_merge_counts,
                           error, &merge_rules) ||
      compiled_merge_counts.conflicts > merge_counts.conflicts) {
    __builtin_trap();
  }
  rows_as_wide_as_header(compiled_merged);
  compiled_merged.clear();
  compiled_conflicts.clear();
  if (!merge::merge_tables("t", a, x, x, nullptr, nullptr, compiled_merged, compiled_conflicts, compiled_merge_counts,
                           error, &merge_rules) ||
      compiled_merged != x_written || compiled_merge_counts.conflicts != 0) {
    __builtin_trap();
  }

  merge::Decisions any;
  std::vector<std::string> errors;
  if (any.read(parts.back(), "d", errors)) {
    std::string any_table;
    std::string any_conflicts;
    merge::Counts any_counts;
    if (merge::merge_tables("t", a, x, y, &any, nullptr, any_table, any_conflicts, any_counts, error)) {
      rows_as_wide_as_header(any_table);
      if (any_counts.settled > any_counts.conflicts) __builtin_trap();
    }
  }
  return 0;
}
