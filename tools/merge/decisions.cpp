/*
 * Reads a merge's decisions file and answers which decision was typed for a conflict. The text is
 * split into records as a spreadsheet writes them, the columns are found by header, and every line
 * is filed under a key made of its table, row, column and three cell values. Lookups by that key
 * mark the decision as used, so the stale lines can be asked for once the merge has looked up all
 * its conflicts. The writing helpers quote cells in the form the splitter reads back.
 */
#include "decisions.h"

#include <array>
#include <unordered_set>

#include "base/files.h"

namespace merge {

namespace {

// One key string for a conflict's identity: each part with its length, so that no two differ
// only in where a part ends.
std::string id_key(const ConflictId& id) {
  // The parts "ab", "c" give "2:ab1:c" and "a", "bc" give "1:a2:bc", where plain joining would
  // give "abc" for both.
  std::string key;
  for (const std::string_view part : {id.table, id.row, id.column, id.base, id.mine, id.theirs}) {
    key.append(std::to_string(part.size())).append(1, ':').append(part);
  }
  return key;
}

std::string_view trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

// Ignores case and outer spaces. On an unknown word it returns false and leaves `take` as it was.
bool parse_take(std::string_view text, Take& take) {
  const std::string word = files::ascii_lower(trimmed(text));
  if (word.empty()) take = Take::kOpen;
  else if (word == "mine") take = Take::kMine;
  else if (word == "theirs") take = Take::kTheirs;
  else if (word == "base") take = Take::kBase;
  else if (word == "value") take = Take::kValue;
  else return false;
  return true;
}

// Line numbers for a message: "line 4", "lines 4, 9 and 12" (at most the first ten).
std::string lines_text(const std::vector<size_t>& lines) {
  std::string text = lines.size() == 1 ? "line " : "lines ";
  const size_t shown = lines.size() > 10 ? 10 : lines.size();
  for (size_t i = 0; i < shown; ++i) {
    // " and " stands before the last number just when none are left out: twelve lines give ten
    // numbers parted by commas, then " and 2 more".
    if (i != 0) text += i + 1 == shown && shown == lines.size() ? " and " : ", ";
    text += std::to_string(lines[i]);
  }
  if (shown < lines.size()) text += " and " + std::to_string(lines.size() - shown) + " more";
  return text;
}

// The records of a tab-separated text as a spreadsheet saves it.
struct Records {
  std::vector<std::vector<std::string>> rows;
  size_t unterminated = 0;  // the line of a quoted cell that never ends (0: none)
};

// Splits in one pass. On a quoted cell without an end it stops and returns the records before it,
// with the line set in `unterminated`.
Records split_records(std::string_view text) {
  Records records;
  // Drops a UTF-8 byte order mark, which would otherwise become part of the first header name.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  size_t at = 0;
  while (at < text.size()) {
    std::vector<std::string> cells(1);
    // Counts records, not line breaks: a quoted cell with breaks inside stays one line, as the row
    // numbers of a spreadsheet have it.
    const size_t line = records.rows.size() + 1;
    bool end_of_record = false;
    while (!end_of_record) {
      // Taken anew for each cell, because emplace_back below may move the cells and leave an older
      // reference dangling.
      std::string& cell = cells.back();
      // A quote opens a quoted cell just at the cell's start; further in, it is an ordinary
      // character.
      if (at < text.size() && text[at] == '"') {
        // Quoted: up to the quote that is not doubled; what follows it up to the separator stays.
        ++at;
        for (;;) {
          const size_t quote = text.find('"', at);
          if (quote == std::string_view::npos) {
            records.unterminated = line;
            return records;
          }
          cell.append(text.substr(at, quote - at));
          at = quote + 1;
          // A doubled quote stands for one: "a""b" in quotes reads as a"b.
          if (at < text.size() && text[at] == '"') {
            cell.push_back('"');
            ++at;
            continue;
          }
          break;
        }
      }
      const size_t end = text.find_first_of("\t\r\n", at);
      const size_t stop = end == std::string_view::npos ? text.size() : end;
      cell.append(text.substr(at, stop - at));
      at = stop;
      if (at < text.size() && text[at] == '\t') {
        ++at;
        cells.emplace_back();
        continue;
      }
      // "\r\n", "\n" or a lone "\r" ends the line.
      if (at < text.size() && text[at] == '\r') ++at;
      // After a "\r" this takes the "\n" of the same line end, so "\r\n" makes no empty record. A
      // final line end adds no record either, as the outer loop stops at the end of the text.
      if (at < text.size() && text[at] == '\n') ++at;
      end_of_record = true;
    }
    records.rows.push_back(std::move(cells));
  }
  return records;
}

}  // namespace

// Quotes a cell that holds a quote, tab or line break and doubles its quotes, so that
// split_records gives back the same text.
void append_cell(std::string& out, std::string_view cell) {
  if (cell.find_first_of("\"\t\r\n") == std::string_view::npos) {
    out.append(cell);
    return;
  }
  out.push_back('"');
  for (const char c : cell) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

void append_line(std::string& out, std::initializer_list<std::string_view> cells) {
  bool first = true;
  for (const std::string_view cell : cells) {
    if (!first) out.push_back('\t');
    append_cell(out, cell);
    first = false;
  }
  out.append("\r\n");
}

// The word parse_take reads back as the same choice; an open conflict is the empty word.
std::string_view take_word(Take take) {
  switch (take) {
    case Take::kMine: return "mine";
    case Take::kTheirs: return "theirs";
    case Take::kBase: return "base";
    case Take::kValue: return "value";
    case Take::kOpen: break;
  }
  return "";
}

// Works in three steps: find the columns, take in the lines, then settle lines that name the same
// conflict. An unclosed quote or a missing column ends it at once, while bad takes and
// disagreements are gathered so that one run reports them all. The result is false if `errors`
// holds anything at the end, including what was there before the call.
bool Decisions::read(std::string_view text, std::string_view file, std::vector<std::string>& errors) {
  file_ = std::string(file);
  const std::string where = "decisions file " + file_;
  const Records records = split_records(text);
  if (records.unterminated != 0) {
    errors.push_back(where + ", line " + std::to_string(records.unterminated) +
                     ": a quoted cell has no closing quote");
    return false;
  }
  // The columns by header text.
  enum Field { kTable, kRow, kColumn, kBase, kMine, kTheirs, kNote, kTake, kValue, kFields };
  static constexpr std::array<std::string_view, kFields> kNames = {"table", "row",  "column", "base", "mine",
                                                                   "theirs", "note", "take",   "value"};
  std::array<size_t, kFields> at;
  at.fill(std::string::npos);
  if (!records.rows.empty()) {
    const std::vector<std::string>& header = records.rows[0];
    // Goes from right to left so that the leftmost of several columns with one name is the one
    // kept.
    for (size_t c = header.size(); c-- > 0;) {
      const std::string name = files::ascii_lower(trimmed(header[c]));
      for (size_t f = 0; f < kFields; ++f) {
        if (name == kNames[f]) at[f] = c;
      }
    }
  }
  std::string missing;
  // The note and value columns are not required; without them those fields keep their defaults.
  for (const Field f : {kTake, kTable, kRow, kColumn, kBase, kMine, kTheirs}) {
    if (at[f] == std::string::npos) missing += (missing.empty() ? "" : ", ") + std::string(kNames[f]);
  }
  if (!missing.empty()) {
    errors.push_back(where + ", line 1: no column " + missing);
    return false;
  }

  std::vector<size_t> bad_takes;
  // A row with fewer cells than the header reads as having empty ones at its end.
  const auto cell = [](const std::vector<std::string>& row, size_t c) {
    return c < row.size() ? row[c] : std::string();
  };
  for (size_t r = 1; r < records.rows.size(); ++r) {
    const std::vector<std::string>& row = records.rows[r];
    bool blank = true;
    for (const std::string& c : row) blank = blank && c.empty();
    if (blank) continue;
    DecisionLine line;
    line.line = r + 1;
    line.table = cell(row, at[kTable]);
    line.row = cell(row, at[kRow]);
    line.column = cell(row, at[kColumn]);
    line.base = cell(row, at[kBase]);
    line.mine = cell(row, at[kMine]);
    line.theirs = cell(row, at[kTheirs]);
    if (at[kNote] != std::string::npos) line.note = cell(row, at[kNote]);
    if (at[kValue] != std::string::npos) line.value = cell(row, at[kValue]);
    if (!parse_take(cell(row, at[kTake]), line.take)) bad_takes.push_back(line.line);
    lines_.push_back(std::move(line));
  }
  if (!bad_takes.empty()) {
    errors.push_back(where + ", " + lines_text(bad_takes) +
                     ": take is none of mine, theirs, base, value (or empty to leave the conflict open)");
  }

  // One line per conflict: lines of one conflict must not decide differently.
  used_.assign(lines_.size(), 0);
  std::unordered_map<std::string, std::vector<size_t>> disagreeing;  // by the first line's key
  std::vector<std::string> order;
  for (size_t i = 0; i < lines_.size(); ++i) {
    const DecisionLine& line = lines_[i];
    std::string key = id_key({line.table, line.row, line.column, line.base, line.mine, line.theirs});
    // The map holds the index of the line that decides for the conflict, at first the earliest
    // one.
    const auto [found, added] = by_id_.try_emplace(key, i);
    tables_.insert(line.table);
    if (added) continue;
    DecisionLine& kept = lines_[found->second];
    if (line.take == Take::kOpen) continue;
    // A decided line takes over from an open one, so a conflict listed twice may be filled in at
    // either place.
    if (kept.take == Take::kOpen) {
      found->second = i;
      continue;
    }
    // The typed value matters just for "value": two lines that both say "mine" agree whatever
    // their value cells hold.
    const bool same = kept.take == line.take && (line.take != Take::kValue || kept.value == line.value);
    if (same) continue;
    auto& group = disagreeing[key];
    // The group starts with the line that decides, so the message names both sides. `order` keeps
    // the messages in file order, which the unordered map would not.
    if (group.empty()) {
      group.push_back(kept.line);
      order.push_back(key);
    }
    group.push_back(line.line);
  }
  for (const std::string& key : order) {
    const DecisionLine& first = lines_[by_id_.at(key)];
    errors.push_back(where + ", " + lines_text(disagreeing.at(key)) + ": different decisions for one conflict (" +
                     first.table + ", row " + first.row + ", column " + first.column + ")");
  }
  return errors.empty();
}

// Marks the decision as used, even one left open. The pointer leads into the stored lines and is
// good as long as they do not change.
const DecisionLine* Decisions::find(const ConflictId& id) {
  if (lines_.empty()) return nullptr;
  const auto found = by_id_.find(id_key(id));
  if (found == by_id_.end()) return nullptr;
  used_[found->second] = 1;
  return &lines_[found->second];
}

bool Decisions::names_table(std::string_view table) const {
  return !tables_.empty() && tables_.count(std::string(table)) != 0;
}

// Meaningful after find() has been asked for every conflict, since any decision not asked for by
// then counts as stale. A line with a value but no take is included, because something was typed
// there.
std::vector<const DecisionLine*> Decisions::stale() const {
  std::vector<const DecisionLine*> lines;
  for (size_t i = 0; i < lines_.size(); ++i) {
    const DecisionLine& line = lines_[i];
    if (line.take == Take::kOpen && line.value.empty()) continue;  // nothing typed
    // Goes through the deciding line's index, as find() marks just that one; repeated lines of a
    // conflict that was found are thus not stale. Every stored line has its key in the map, so
    // at() finds it.
    const size_t chosen = by_id_.at(id_key({line.table, line.row, line.column, line.base, line.mine, line.theirs}));
    if (!used_[chosen]) lines.push_back(&line);
  }
  return lines;
}

}  // namespace merge
