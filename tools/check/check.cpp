#include "check.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <system_error>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/files.h"
#include "base/interrupt.h"
#include "formula/formula.h"
#include "formula/formula_store.h"
#include "lookups/declaration.h"
#include "lookups/key_table.h"
#include "tables/lookup_columns.h"
#include "column_rules.h"
#include "formula_check.h"

namespace check {

namespace {

constexpr std::string_view kKindWords[kKinds] = {
    "unknown code", "unknown string key", "number",         "too long",  "formula",
    "duplicate code", "missing column",   "unknown column", "row shape",
};

constexpr size_t kListCount = static_cast<size_t>(List::superuniques) + 1;

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = files::ascii_lower(c);
  return out;
}

// ---- Reading a table -------------------------------------------------------------------------

// A text table as the rebuild reads a template: a byte-order mark skipped, lines ended by "\n"
// (a "\r" before it dropped) or by the end of the text, cells split at tabs. The header's cells
// point into the bytes: parse_header() once the table is where it stays.
struct TextTable {
  std::string name;  // the file name as found
  std::string bytes;
  std::vector<std::string_view> header;

  // Calls visit(line_number, cells) for each data line (from line 2), cells reused between calls.
  template <typename Visit>
  void rows(Visit visit) const {
    const std::string_view text = body();
    std::vector<std::string_view> cells;
    size_t line = 1;
    const char* const data = text.data();
    const size_t size = text.size();
    size_t cell = std::min(header_end_, size);
    // The cells of the row being split: cells[0, count), room made as rows grow.
    cells.resize(header.size() + 16);
    size_t count = 0;
    const auto push = [&](size_t start, size_t length) {
      if (count == cells.size()) cells.resize(cells.size() * 2);
      cells[count++] = std::string_view(data + start, length);
    };
    // One pass over the bytes: a tab ends a cell, "\n" the row (a "\r" before it dropped).
    const auto separator = [&](size_t at) {
      if (data[at] == '\t') {
        push(cell, at - cell);
      } else {
        size_t stop = at;
        if (stop > cell && data[stop - 1] == '\r') --stop;
        push(cell, stop - cell);
        visit(++line, std::span<const std::string_view>(cells.data(), count));
        count = 0;
      }
      cell = at + 1;
    };
    size_t at = cell;
#if defined(__SSE2__)
    // Sixteen bytes at a time: the separators among them found at once.
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i newline = _mm_set1_epi8('\n');
    for (; at + 16 <= size; at += 16) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
      auto mask = static_cast<unsigned>(
          _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, tab), _mm_cmpeq_epi8(block, newline))));
      while (mask != 0) {
        separator(at + static_cast<size_t>(std::countr_zero(mask)));
        mask &= mask - 1;
      }
    }
#endif
    for (; at < size; ++at) {
      if (data[at] == '\t' || data[at] == '\n') separator(at);
    }
    // A last line without its line end.
    if (cell < size) {
      size_t stop = size;
      if (stop > cell && data[stop - 1] == '\r') --stop;
      push(cell, stop - cell);
      visit(++line, std::span<const std::string_view>(cells.data(), count));
    }
  }

  // Calls visit(line_number, first_cell, cell) with the first cell and the cell of column c of
  // each data line that reaches column c and is no blank or Expansion row: the rest of each
  // line is not split.
  template <typename Visit>
  void column_cells(size_t c, Visit visit) const {
    const std::string_view text = body();
    size_t line = 1;
    for (size_t start = std::min(header_end_, text.size()); start < text.size();) {
      size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      std::string_view row = text.substr(start, end - start);
      start = end + 1;
      ++line;
      if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
      const std::string_view first = row.substr(0, row.find('\t'));
      size_t at = 0;
      for (size_t k = 0; k < c && at != std::string_view::npos; ++k) {
        at = row.find('\t', at);
        if (at != std::string_view::npos) ++at;
      }
      if (at == std::string_view::npos || first == "Expansion") continue;
      const std::string_view cell = row.substr(at, row.find('\t', at) - at);
      if (!cell.empty()) visit(line, first, cell);
    }
  }

  static void split(std::string_view row, std::vector<std::string_view>& cells) {
    cells.clear();
    size_t start = 0;
    for (;;) {
      const size_t tab = row.find('\t', start);
      if (tab == std::string_view::npos) {
        cells.push_back(row.substr(start));
        return;
      }
      cells.push_back(row.substr(start, tab - start));
      start = tab + 1;
    }
  }

  void parse_header() {
    const std::string_view text = body();
    const size_t newline = std::min(text.find('\n'), text.size());
    std::string_view row = text.substr(0, newline);
    if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
    split(row, header);
    header_end_ = newline + 1;
  }

  std::string_view body() const {
    std::string_view text = bytes;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return text;
  }

  size_t header_end_ = 0;
};

std::optional<TextTable> read_table(const FileSource& source, std::string_view name) {
  std::optional<FolderFile> file = source(std::string(name) + ".txt");
  if (!file) return std::nullopt;
  TextTable table;
  table.name = std::move(file->name);
  table.bytes = std::move(file->bytes);
  return table;
}

bool blank_row(std::span<const std::string_view> cells) {
  return std::all_of(cells.begin(), cells.end(), [](std::string_view cell) { return cell.empty(); });
}

// The Expansion row marks where the expansion's rows begin; it is no record.
bool skipped_row(std::span<const std::string_view> cells) { return blank_row(cells) || cells[0] == "Expansion"; }

// A layout's normalised name as header text.
std::string plain_header(std::string_view name) {
  static constexpr std::pair<std::string_view, std::string_view> kMarks[] = {
      {"mysp", " "}, {"mybr1", "("}, {"mybr2", ")"}, {"mysub", "-"}, {"mypoint", "."}, {"myslash", "/"}};
  std::string text;
  for (size_t i = 0; i < name.size();) {
    bool replaced = false;
    for (const auto& [mark, plain] : kMarks) {
      if (name.substr(i, mark.size()) == mark) {
        text += plain;
        i += mark.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) text += name[i++];
  }
  return text;
}

// ---- Code lists ------------------------------------------------------------------------------

struct Origin {
  const std::string* table;
  size_t line;
};

// Sets and maps of texts looked up by string_view without a copy.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};
using TextSet = std::unordered_set<std::string, TextHash, std::equal_to<>>;
template <typename Value>
using TextTo = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

// The codes of one list as the folder's providing table holds them.
struct CodeSet {
  bool known = false;        // the providing table was read
  std::string table;         // as found, or the declared name + ".txt" when missing
  std::string column;
  TextTo<Origin> entries;
};

size_t header_position(const std::vector<std::string_view>& header, std::string_view column) {
  for (size_t c = 0; c < header.size(); ++c) {
    if (header[c] == column) return c;
  }
  return header.size();
}

// Whether two texts are one edit apart (a letter changed, added or removed).
bool one_edit_apart(std::string_view a, std::string_view b) {
  if (a.size() > b.size()) std::swap(a, b);
  if (b.size() - a.size() > 1) return false;
  size_t i = 0;
  while (i < a.size() && a[i] == b[i]) ++i;
  if (a.size() == b.size()) return a.substr(i + 1) == b.substr(i + 1);
  return a.substr(i) == b.substr(i + 1);
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (files::ascii_lower(a[i]) != files::ascii_lower(b[i])) return false;
  }
  return true;
}

// The nearest name of these (the same letters in another case first, then one edit away, the
// first in byte order), or "".
template <typename Names>
std::string nearest_of(std::string_view text, const Names& names) {
  std::string case_match;
  std::string edit_match;
  for (const auto& entry : names) {
    const std::string_view name = entry;
    if (name.empty() || name == text) continue;
    if (equal_ignoring_case(name, text)) {
      if (case_match.empty() || name < case_match) case_match = name;
    } else if (one_edit_apart(name, text)) {
      if (edit_match.empty() || name < edit_match) edit_match = name;
    }
  }
  return case_match.empty() ? edit_match : case_match;
}

// ---- Column plans ----------------------------------------------------------------------------

// The common case of a number cell, decided without parsing it in full: up to nine digits below
// the field's limit (2 to the power of its bits).
inline bool fits_plainly(std::string_view cell, uint64_t limit) {
  if (cell.size() > 9) return false;
  uint64_t value = 0;
  for (const char c : cell) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  return value < limit;
}

// ---- The check -------------------------------------------------------------------------------

class Checker {
 public:
  Checker(const FileSource& source, std::string_view folder, Report& report)
      : source_(source), folder_(folder), report_(report) {}

  void run() {
    read_string_keys();
    read_code_lists();
    std::vector<std::string> missing;  // the known tables the folder lacks
    for (const TableDeclaration* table : table_declarations()) {
      interrupt::check();
      // A providing table was read by the first pass already.
      std::unique_ptr<TextTable> text;
      if (auto kept = read_first_.find(table); kept != read_first_.end()) {
        text = std::move(kept->second);
      } else if (std::optional<TextTable> read = read_table(source_, table->table)) {
        text = std::make_unique<TextTable>(std::move(*read));
        text->parse_header();
      }
      if (!text) {
        missing.push_back(std::string(table->table) + ".txt");
        continue;
      }
      report_.tables.push_back(text->name);
      // The table's findings: its codes defined twice (found by the first pass), then the
      // check's own, put in line and column order. Tables come in the findings' order.
      const size_t first = report_.findings.size();
      for (const Duplicate& duplicate : duplicates_[table]) say_duplicate(duplicate);
      check_table(*table, *text);
      put_in_place_order(first);
    }
    // The tables a folder lacks, on one line (a mod's folder often holds only what it changes).
    if (!missing.empty()) {
      std::string names;
      for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
      report_.notes.push_back("no " + names + " in " + display_dir() +
                              (missing.size() == 1 ? " (its codes count as unknown where other tables refer to them)"
                                                   : " (their codes count as unknown where other tables refer to them)"));
    }
  }

 private:
  std::string display_dir() const { return std::string(folder_); }

  void read_string_keys() {
    std::vector<std::string> missing;
    std::vector<std::string> texts;
    for (const char* name : {"string", "patchstring", "expansionstring"}) {
      std::optional<FolderFile> file = source_(std::string(name) + ".txt");
      if (!file) {
        missing.push_back(std::string(name) + ".txt");
        continue;
      }
      texts.push_back(std::move(file->bytes));
    }
    if (!missing.empty()) {
      std::string names;
      for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
      report_.notes.push_back("no " + names + " in " + display_dir() + ": string key columns not checked");
      return;
    }
    string_keys_checked_ = true;
    for (const std::string& text : texts) {
      // A key is the text before a line's first tab (the whole line without one), to its first
      // NUL byte, at most 63 characters: as the rebuild reads the key files.
      for (size_t start = 0; start < text.size();) {
        const size_t newline = std::min(text.find('\n', start), text.size());
        std::string_view line(text.data() + start, newline - start);
        size_t end = line.find('\t');
        if (end == std::string_view::npos) {
          end = line.size();
          if (end > 0 && line[end - 1] == '\r') --end;
        }
        end = std::min(end, line.substr(0, end).find('\0'));
        std::string_view key = line.substr(0, std::min<size_t>(end, 63));
        if (start == 0 && key.starts_with("\xEF\xBB\xBF")) key.remove_prefix(3);
        string_keys_.emplace(key);
        start = newline + 1;
      }
    }
  }

  // Pass one: the codes of every provided list, the codes defined twice, and the item types
  // whose treasure classes the game makes itself.
  void read_code_lists() {
    // The item codes of weapons, armor and misc are one list to the game, in that order: their
    // tables are read first, in that order, so that a code's first row is the one it finds.
    constexpr List kItemLists[] = {List::weapons, List::armor, List::misc};
    const auto item_rank = [&](const TableDeclaration* table) {
      for (size_t k = 0; k < std::size(kItemLists); ++k) {
        if (!table->provides.empty() && table->provides[0].list == kItemLists[k]) return k;
      }
      return std::size(kItemLists);
    };
    std::vector<const TableDeclaration*> order = table_declarations();
    std::stable_sort(order.begin(), order.end(),
                     [&](const TableDeclaration* a, const TableDeclaration* b) { return item_rank(a) < item_rank(b); });
    for (const TableDeclaration* table : order) {
      bool wants_tc_types = lower(table->table) == "itemtypes";
      if (table->provides.empty() && !wants_tc_types) continue;
      std::optional<TextTable> read = read_table(source_, table->table);
      // Kept for the check of the table itself.
      TextTable* text = nullptr;
      if (read) {
        text = read_first_.emplace(table, std::make_unique<TextTable>(std::move(*read))).first->second.get();
        text->parse_header();
      }
      for (const ProvidedList& provided : table->provides) {
        CodeSet& set = lists_[static_cast<size_t>(provided.list)];
        set.column = provided.column;
        set.table = text ? text->name : std::string(table->table) + ".txt";
        if (!text) continue;
        set.known = true;
        const size_t c = header_position(text->header, provided.column);
        const bool typed = provided.codes == ListCodes::typed;
        const bool item = std::find(std::begin(kItemLists), std::end(kItemLists), provided.list) != std::end(kItemLists);
        const std::span<const List> group =
            item ? std::span<const List>(kItemLists) : std::span<const List>(&provided.list, 1);
        const std::string* table_name = &kept_name(text->name);
        if (c == text->header.size()) continue;
        text->column_cells(c, [&](size_t line, std::string_view row, std::string_view cell) {
          const std::string_view entry = as_entry(cell, provided);
          if (entry.empty()) return;
          // The entry's first row: in this list, or in a list of its group read before.
          const Origin* first = nullptr;
          for (const List other : group) {
            const auto& entries = lists_[static_cast<size_t>(other)].entries;
            if (const auto found = entries.find(entry); found != entries.end()) {
              first = &found->second;
              break;
            }
          }
          if (first == nullptr) {
            set.entries.emplace(entry, Origin{table_name, line});
          } else if (typed) {
            duplicates_[table].push_back({table_name, line, row, provided.column, c, cell, entry, *first});
          }
        });
      }
      if (wants_tc_types && text) {
        // An item type with a treasure class gives the game the classes code + a level.
        const size_t code = header_position(text->header, "Code");
        const size_t tc = header_position(text->header, "TreasureClass");
        text->rows([&](size_t, std::span<const std::string_view> cells) {
          if (code >= cells.size() || tc >= cells.size()) return;
          const std::optional<int64_t> value = whole_number(unquoted(cells[tc]));
          if (value && *value != 0 && !cells[code].empty()) tc_item_types_.emplace(unquoted(cells[code]));
        });
      }
    }
  }

  // The findings from `first` on (one table's), in line and column order: sorted as keys, each
  // finding then moved once.
  void put_in_place_order(size_t first) {
    std::vector<Finding>& findings = report_.findings;
    struct Key {
      size_t line, column, index;
    };
    std::vector<Key> keys;
    keys.reserve(findings.size() - first);
    for (size_t i = first; i < findings.size(); ++i) keys.push_back({findings[i].line, findings[i].column_position, i});
    const auto by_place = [](const Key& a, const Key& b) { return std::tie(a.line, a.column) < std::tie(b.line, b.column); };
    if (std::is_sorted(keys.begin(), keys.end(), by_place)) return;
    std::stable_sort(keys.begin(), keys.end(), by_place);
    std::vector<Finding> sorted;
    sorted.reserve(keys.size());
    for (const Key& key : keys) sorted.push_back(std::move(findings[key.index]));
    std::move(sorted.begin(), sorted.end(), findings.begin() + static_cast<std::ptrdiff_t>(first));
  }

  // A code defined twice, said when its table is checked (the table is kept: the views point
  // into it).
  struct Duplicate {
    const std::string* table;
    size_t line;
    std::string_view row;
    std::string_view column;
    size_t position;
    std::string_view cell;
    std::string_view entry;
    Origin first;
  };

  void say_duplicate(const Duplicate& duplicate) {
    std::string detail;
    detail.reserve(duplicate.entry.size() + duplicate.column.size() + duplicate.first.table->size() + 72);
    detail.append(duplicate.entry).append(": also the ").append(duplicate.column).append(" of line ");
    detail.append(std::to_string(duplicate.first.line)).append(" of ").append(*duplicate.first.table);
    detail.append("; only the first row can be referred to");
    add(*duplicate.table, duplicate.line, duplicate.row, duplicate.column, duplicate.position, duplicate.cell,
        Kind::duplicate_code, std::move(detail));
  }

  const std::string& kept_name(const std::string& name) {
    names_.push_back(std::make_unique<std::string>(name));
    return *names_.back();
  }

  void add(const std::string& table, size_t line, std::string_view row, std::string_view column, size_t position,
           std::string_view value, Kind kind, std::string detail) {
    report_.findings.push_back(
        {table, line, std::string(row), std::string(column), position, std::string(value), kind, std::move(detail)});
  }

  // 1 when one of the lists holds the text, 0 when none does, -1 when none of those known does
  // and one is not known (its table is missing: the text may be its code).
  int in_lists(const std::vector<List>& lists, std::string_view text) const {
    bool all_known = true;
    for (const List list : lists) {
      const CodeSet& set = lists_[static_cast<size_t>(list)];
      if (!set.known) {
        all_known = false;
        continue;
      }
      if (set.entries.find(text) != set.entries.end()) return 1;
    }
    return all_known ? 0 : -1;
  }

  std::string where_codes_are(const std::vector<List>& lists) const {
    std::string text;
    for (size_t k = 0; k < lists.size(); ++k) {
      const CodeSet& set = lists_[static_cast<size_t>(lists[k])];
      if (k > 0) text += k + 1 == lists.size() ? " or " : ", ";
      text += set.table + " (" + set.column + ")";
    }
    return text;
  }

  std::string nearest_code(const std::vector<List>& lists, std::string_view text) const {
    std::string best;
    for (const List list : lists) {
      const CodeSet& set = lists_[static_cast<size_t>(list)];
      std::vector<std::string_view> names;
      names.reserve(set.entries.size());
      for (const auto& [entry, origin] : set.entries) names.push_back(entry);
      const std::string found = nearest_of(text, names);
      if (!found.empty() && (best.empty() || equal_ignoring_case(found, text))) best = found;
    }
    return best;
  }

  std::string unknown_code_detail(const std::vector<List>& lists, std::string_view code) const {
    std::string detail = std::string(code) + ": no row of " + where_codes_are(lists) + " has this code";
    if (lists.size() == 1) {
      const CodeSet& set = lists_[static_cast<size_t>(lists[0])];
      detail = std::string(code) + ": no row of " + set.table + " has this " + set.column;
    }
    const std::string closest = nearest_code(lists, code);
    if (!closest.empty()) detail += "; nearest: " + closest;
    return detail;
  }

  struct CellContext {
    const std::string* table;
    size_t line;
    std::string_view row;
    std::string_view column;
    size_t position;
    std::string_view value;
  };

  void found(const CellContext& at, Kind kind, std::string detail) {
    add(*at.table, at.line, at.row, at.column, at.position, at.value, kind, std::move(detail));
  }

  // A code column with a list whose table is missing: one finding for the column, at its first
  // cell that the lists known do not hold.
  void unchecked_column(const CellContext& at, const std::vector<List>& lists, bool& said) {
    if (said) return;
    said = true;
    std::vector<List> missing;
    for (const List list : lists) {
      if (!lists_[static_cast<size_t>(list)].known) missing.push_back(list);
    }
    found(at, Kind::unknown_code,
          "no " + where_codes_are(missing) + " in the folder: this column's codes cannot be found");
  }

  void check_code(const CellContext& at, const std::vector<List>& lists, std::string_view code, bool& said) {
    const int in = in_lists(lists, code);
    if (in == 1) return;
    if (in == -1) {
      unchecked_column(at, lists, said);
      return;
    }
    found(at, Kind::unknown_code, unknown_code_detail(lists, code));
  }

  void check_number(const CellContext& at, const ColumnPlan& plan, std::string_view cell) {
    const std::optional<int64_t> value = whole_number(cell);
    const int bits = field_bits(plan.type);
    const int64_t low = -(int64_t{1} << (bits - 1));
    const int64_t high = (int64_t{1} << bits) - 1;
    if (value && *value >= low && *value <= high) return;
    const std::string range = std::to_string(low) + " to " + std::to_string(high);
    if (!value) {
      found(at, Kind::number, "not a whole number: the " + std::to_string(bits) + "-bit field holds whole numbers from " +
                                  range);
      return;
    }
    if (*value >= low && *value <= high) return;
    const uint64_t mask = bits == 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1;
    const uint64_t stored = static_cast<uint64_t>(*value) & mask;
    const bool is_signed = plan.type == FT_INT8 || plan.type == FT_INT16 || plan.type == FT_INT32;
    int64_t shown = static_cast<int64_t>(stored);
    if (is_signed && (stored >> (bits - 1)) != 0) shown -= int64_t{1} << bits;
    found(at, Kind::number, "does not fit the " + std::to_string(bits) + "-bit field (" + range +
                                "): the game would hold " + std::to_string(shown));
  }

  void check_flag(const CellContext& at, std::string_view cell) {
    if (whole_number(cell)) return;
    found(at, Kind::number, "not a whole number: a flag column holds 1 (set) or 0 (not set)");
  }

  void check_text(const CellContext& at, const ColumnPlan& plan, std::string_view cell) {
    const size_t room = static_cast<size_t>(std::max(plan.width, 0));
    if (cell.size() <= room) return;
    found(at, Kind::too_long, std::to_string(cell.size()) + " characters in a " + std::to_string(room) +
                                  "-byte field: the game keeps \"" + std::string(cell.substr(0, room)) + "\"");
  }

  void check_string_key(const CellContext& at, std::string_view key) {
    if (!string_keys_checked_ || string_keys_.find(key) != string_keys_.end()) return;
    std::string detail = std::string(key) + ": no string key file has this key";
    std::vector<std::string_view> names;
    const std::string closest = nearest_of(key, string_keys_);
    if (!closest.empty()) detail += "; nearest: " + closest;
    found(at, Kind::unknown_string_key, detail);
  }

  void check_formula(const CellContext& at, const ColumnPlan& plan, std::string_view text, bool& said) {
    std::optional<List> missing;
    const HasEntry has = [&](List list, std::string_view entry) {
      const int in = in_lists({list}, entry);
      if (in == -1 && !missing) missing = list;
      return in;
    };
    const formula::StoreRules& rules = store_rules(plan.store);
    const std::string fault = formula_fault(text, rules, has);
    if (!fault.empty()) {
      found(at, Kind::formula, std::string(rules.name) + " formula: " + fault);
      return;
    }
    if (missing && !said) {
      said = true;
      found(at, Kind::formula, std::string(rules.name) + " formula: no " + lists_[static_cast<size_t>(*missing)].table +
                                   " in the folder: the names of this column's formulas cannot be found");
    }
  }

  void check_treasure_class(const CellContext& at, std::string_view name, bool& said) {
    const std::vector<List> lists = {List::treasureclassex};
    const int in = in_lists(lists, name);
    if (in == 1) return;
    // The classes the game makes from item types: an item type's code and a level.
    size_t digits = name.size();
    while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
    if (digits < name.size() && tc_item_types_.find(name.substr(0, digits)) != tc_item_types_.end()) return;
    if (in == -1) {
      unchecked_column(at, lists, said);
      return;
    }
    found(at, Kind::unknown_code, unknown_code_detail(lists, name));
  }

  // Cube recipe inputs and outputs: a code (an item, an item type, "any", a unique or set item's
  // name, a keyword) with comma-separated qualifiers, the whole in double quotes when it has any.
  void check_cube(const CellContext& at, std::string_view cell, bool output, bool& said) {
    std::string_view text = unquoted(cell);
    if (text.empty()) return;
    static const std::vector<List> kCodes = {List::weapons, List::armor, List::misc, List::itemtypes};
    static const std::vector<List> kNamed = {List::uniqueitems, List::setitems};
    if (output && (text == "void" || text == "Cow Portal" || text == "Pandemonium Portal" ||
                   text == "Pandemonium Finale Portal")) {
      return;
    }
    // A unique or set item is named whole, without qualifiers (its name may hold commas).
    if (in_lists(kNamed, text) == 1) return;
    const size_t comma = text.find(',');
    const std::string_view code = text.substr(0, comma);
    const bool keyword = output ? code == "usetype" || code == "useitem" : code == "any";
    if (!keyword) {
      const int in = in_lists(kCodes, code);
      if (in == 0 && comma == std::string_view::npos && in_lists(kNamed, code) == -1) {
        // The unique and set tables are missing: a name cannot be told from a code.
        unchecked_column(at, kNamed, said);
      } else if (in == 0) {
        found(at, Kind::unknown_code, unknown_code_detail(kCodes, code));
      } else if (in == -1) {
        unchecked_column(at, kCodes, said);
      }
    }
    static const std::unordered_set<std::string_view> kInputWords = {
        "bas", "exc", "eli", "low", "nor", "hiq", "mag", "set", "rar", "uni", "crf", "tmp",
        "sock", "nos", "eth", "noe", "upg"};
    static const std::unordered_set<std::string_view> kOutputWords = {
        "eth", "mod", "exc", "uns", "rem", "eli", "rep", "rch", "low", "nor", "hiq", "mag", "set", "rar", "uni",
        "crf", "tmp"};
    static const std::unordered_set<std::string_view> kInputNumbers = {"qty"};
    static const std::unordered_set<std::string_view> kOutputNumbers = {"sock", "pre", "suf", "qty"};
    const auto& words = output ? kOutputWords : kInputWords;
    const auto& numbered = output ? kOutputNumbers : kInputNumbers;
    for (size_t start = comma; start != std::string_view::npos;) {
      const size_t next = text.find(',', start + 1);
      const std::string_view part = text.substr(start + 1, next == std::string_view::npos ? next : next - start - 1);
      start = next;
      const size_t equals = part.find('=');
      if (equals == std::string_view::npos && words.count(part) != 0) continue;
      if (equals != std::string_view::npos && numbered.count(part.substr(0, equals)) != 0) {
        const std::optional<int64_t> n = whole_number(part.substr(equals + 1));
        if (n && !part.substr(equals + 1).empty() && *n >= 0 && *n <= (output ? 65535 : 255)) continue;
        found(at, Kind::unknown_code, std::string(part) + ": the number of " + std::string(part.substr(0, equals)) +
                                          " is no whole number from 0 to " + (output ? "65535" : "255"));
        continue;
      }
      found(at, Kind::unknown_code, std::string(part) + ": no qualifier of a recipe " +
                                        (output ? "output" : "input") + " is spelled so");
    }
  }

  // A generated key: the prefix and a number that fits the field.
  static bool is_generated_key(const ColumnPlan& plan, std::string_view text) {
    if (!text.starts_with(plan.key_prefix)) return false;
    const std::string_view number = text.substr(plan.key_prefix.size());
    if (number.empty() || !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return false;
    }
    const std::optional<int64_t> value = whole_number(number);
    return value && *value < (int64_t{1} << field_bits(plan.type));
  }

  void check_cell(const CellContext& at, const ColumnPlan& plan, bool& said) {
    const std::string_view cell = at.value;
    if (plan.lookup != nullptr) {
      const auto& also = plan.lookup->also_written;
      if (std::find(also.begin(), also.end(), unquoted(cell)) != also.end()) return;
    }
    if (plan.rule == Rule::cube_input || plan.rule == Rule::cube_output) {
      check_cube(at, cell, plan.rule == Rule::cube_output, said);
      return;
    }
    const std::string_view text = unquoted(cell);
    switch (plan.rule) {
      case Rule::none:
      case Rule::cube_input:
      case Rule::cube_output: return;
      case Rule::number: check_number(at, plan, text); return;
      case Rule::flag: check_flag(at, text); return;
      case Rule::text: check_text(at, plan, text); return;
      case Rule::code:
        if (!text.empty()) check_code(at, plan.lists, text, said);
        return;
      case Rule::string_key:
        if (!text.empty()) check_string_key(at, text);
        return;
      case Rule::formula:
        if (!text.empty()) check_formula(at, plan, text, said);
        return;
      case Rule::keyword: {
        if (text.empty()) return;
        const auto& words = plan.lookup->words;
        if (std::find(words.begin(), words.end(), text) != words.end()) return;
        std::string list;
        for (const std::string_view word : words) list += (list.empty() ? "" : ", ") + std::string(word);
        std::string detail = std::string(text) + ": the column holds one of " + list;
        const std::string closest = nearest_of(text, words);
        if (!closest.empty()) detail += "; nearest: " + closest;
        found(at, Kind::unknown_code, detail);
        return;
      }
      case Rule::treasure_class:
        if (!text.empty()) check_treasure_class(at, text, said);
        return;
      case Rule::skill_parameter:
        if (whole_number(text) || in_lists({List::skills}, text) != 0) return;
        found(at, Kind::unknown_code, unknown_code_detail({List::skills}, text));
        return;
      case Rule::joined_codes:
        for (size_t start = 0; start <= text.size();) {
          const size_t comma = std::min(text.find(',', start), text.size());
          const std::string_view part = text.substr(start, comma - start);
          start = comma + 1;
          if (part.empty()) continue;
          // The list may keep the code's trailing spaces, which the cell drops.
          std::string padded(part);
          int in = in_lists(plan.lists, padded);
          while (in == 0 && padded.size() < entry_room(plan.lists[0])) {
            padded += ' ';
            in = in_lists(plan.lists, padded);
          }
          if (in == 1) continue;
          if (in == -1) {
            unchecked_column(at, plan.lists, said);
            return;
          }
          found(at, Kind::unknown_code, unknown_code_detail(plan.lists, part));
        }
        return;
      case Rule::generated_key:
        if (text.empty() || is_generated_key(plan, text)) return;
        found(at, Kind::unknown_code, std::string(text) + ": the rebuild writes " + std::string(plan.key_prefix) +
                                          " and the number of a " + std::to_string(field_bits(plan.type)) +
                                          "-bit field here");
        return;
      case Rule::string_key_or_generated:
        if (text.empty() || is_generated_key(plan, text)) return;
        check_string_key(at, text);
        return;
      case Rule::item_name:
        if (text.empty() || (string_keys_checked_ && string_keys_.find(text) != string_keys_.end())) return;
        if (in_lists(plan.lists, text) == 1) return;
        if (string_keys_checked_) check_string_key(at, text);
        return;
    }
  }

  // The header texts a table knows (its layout's columns and its accepted ones), as written and
  // without spaces: made once per table.
  struct KnownNames {
    std::vector<std::string> plain;
    std::vector<std::string> squeezed;
  };
  const KnownNames& known_names(const TableDeclaration& table) {
    static std::unordered_map<const TableDeclaration*, KnownNames> made;
    auto found = made.find(&table);
    if (found != made.end()) return found->second;
    KnownNames names;
    for (const ColumnDescriptor& column : table.layout->descriptors()) names.plain.push_back(plain_header(column.name));
    for (const std::string_view accepted : table.accepted_columns) {
      if (accepted != kAllNames) names.plain.emplace_back(accepted);
    }
    for (std::string name : names.plain) {
      std::erase(name, ' ');
      names.squeezed.push_back(std::move(name));
    }
    return made.emplace(&table, std::move(names)).first->second;
  }

  void check_table(const TableDeclaration& table, const TextTable& text) {
    const std::string& name = kept_name(text.name);
    const std::vector<std::string_view>& header = text.header;
    // The header: every stored column present, every column known.
    // Each header cell's field, found once by its normalised name.
    std::vector<const ColumnDescriptor*> fields(header.size());
    std::unordered_set<const ColumnDescriptor*> present;
    for (size_t c = 0; c < header.size(); ++c) {
      fields[c] = table.layout->find(normalize_column_name(header[c]));
      present.insert(fields[c]);
    }
    const std::vector<ColumnDescriptor>& stored = table.layout->descriptors();
    for (size_t k = 0; k < stored.size(); ++k) {
      const ColumnDescriptor& column = stored[k];
      // A name the layout holds twice is found (and said) as its first column.
      const ColumnDescriptor* first = table.layout->find(column.name);
      if (first != &column || present.count(first) != 0) continue;
      add(name, 1, {}, known_names(table).plain[k], header.size(), {}, Kind::missing_column,
          "the table stores this column; without it every row gets 0 or an empty text there");
    }
    std::vector<ColumnPlan> plans(header.size());
    for (size_t c = 0; c < header.size(); ++c) {
      const std::string_view cell = header[c];
      plans[c] = plan_column(table, cell, fields[c]);
      if (cell.empty() || cell.front() == '*' || fields[c] != nullptr) continue;
      if ((table.lookups != nullptr && table.lookups->find(cell) != nullptr) ||
          name_in_list(table.accepted_columns, cell) || name_in_list(table.not_used_columns, cell) ||
          name_in_list(table.not_parsed_columns, cell)) {
        continue;
      }
      const KnownNames& names = known_names(table);
      std::string detail = "neither stored nor known in this table: the game ignores it";
      std::string closest = nearest_of(cell, names.plain);
      if (closest.empty()) {
        // Spaces that a spreadsheet added or lost.
        std::string squeezed(cell);
        std::erase(squeezed, ' ');
        for (size_t k = 0; k < names.plain.size() && closest.empty(); ++k) {
          if (equal_ignoring_case(names.squeezed[k], squeezed)) closest = names.plain[k];
        }
      }
      if (!closest.empty()) detail += "; nearest: " + closest;
      add(name, 1, {}, cell, c, {}, Kind::unknown_column, detail);
    }
    std::vector<char> said(header.size(), 0);
    std::vector<std::string_view> passed(header.size());  // each column's last cell that passed
    // The columns with a rule, in order; a number column's plain cells pass at once.
    struct Checked {
      size_t position;
      uint64_t plain_limit;  // number columns: cells of up to nine digits below it pass; else 0
    };
    std::vector<Checked> checked;
    for (size_t c = 0; c < plans.size(); ++c) {
      if (plans[c].rule == Rule::none) continue;
      const uint64_t limit = plans[c].rule == Rule::number ? uint64_t{1} << field_bits(plans[c].type) : 0;
      checked.push_back({c, limit});
    }
    text.rows([&](size_t line, std::span<const std::string_view> cells) {
      if ((line & 4095) == 0) interrupt::check();
      if (skipped_row(cells)) return;
      if (cells.size() > header.size()) {
        const auto extra = cells.subspan(header.size());
        if (!blank_row(extra)) {
          add(name, line, cells[0], {}, header.size(), {}, Kind::row_shape,
              std::to_string(cells.size()) + " cells under a header of " + std::to_string(header.size()) +
                  ": the cells past the header are dropped");
        }
      }
      for (const Checked& column : checked) {
        const size_t c = column.position;
        if (c >= cells.size()) break;
        if (cells[c].empty() || fits_plainly(cells[c], column.plain_limit)) continue;
        // A column's cells repeat: one that passed passes again.
        if (cells[c] == passed[c]) continue;
        bool column_said = said[c] != 0;
        const size_t before = report_.findings.size();
        check_cell({&name, line, cells[0], header[c], c, cells[c]}, plans[c], column_said);
        said[c] = column_said ? 1 : 0;
        if (report_.findings.size() == before) passed[c] = cells[c];
      }
    });
  }

  const FileSource& source_;
  std::string_view folder_;
  Report& report_;
  std::array<CodeSet, kListCount> lists_;
  std::unordered_map<const TableDeclaration*, std::unique_ptr<TextTable>> read_first_;
  std::unordered_map<const TableDeclaration*, std::vector<Duplicate>> duplicates_;
  TextSet string_keys_;
  bool string_keys_checked_ = false;
  TextSet tc_item_types_;
  std::vector<std::unique_ptr<std::string>> names_;
};

void append_cell(std::string& out, std::string_view cell) {
  // Cells and names hold no tab or "\n" (they were split at them); a lone "\r" inside a cell
  // would end the line for a reader: it is written as a space.
  const size_t start = out.size();
  out.append(cell);
  for (char* at = out.data() + start; (at = static_cast<char*>(std::memchr(at, '\r', static_cast<size_t>(out.data() + out.size() - at)))) != nullptr;) {
    *at++ = ' ';
  }
}

}  // namespace

std::string_view kind_word(Kind kind) { return kKindWords[static_cast<size_t>(kind)]; }

bool readable_folder(const fs::path& dir, std::string& error) {
  std::error_code code;
  if (!fs::is_directory(dir, code)) {
    error = fs::exists(dir, code) ? "it is not a folder" : "no such folder";
    return false;
  }
  fs::directory_iterator listing(dir, code);
  if (code) {
    error = code.message();
    return false;
  }
  return true;
}

std::vector<std::string> read_names() {
  std::vector<std::string> names = {"string.txt", "patchstring.txt", "expansionstring.txt"};
  for (const TableDeclaration* table : table_declarations()) names.push_back(std::string(table->table) + ".txt");
  return names;
}

bool check_folder(const fs::path& dir, Report& report, std::string& error) {
  if (!readable_folder(dir, error)) return false;
  const FileSource source = [&dir](std::string_view name) -> std::optional<FolderFile> {
    const fs::path path = files::find_input(dir, name);
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return std::nullopt;
    std::optional<std::string> bytes = files::read_file(path);
    if (!bytes) return std::nullopt;
    return FolderFile{path.filename().string(), std::move(*bytes)};
  };
  check_files(source, dir.string(), report);
  return true;
}

void check_files(const FileSource& source, std::string_view folder, Report& report) {
  Checker(source, folder, report).run();
}

std::string findings_text(const std::vector<Finding>& findings) {
  size_t size = kFindingsHeader.size() + 2;
  for (const Finding& finding : findings) {
    size += finding.table.size() + finding.row.size() + finding.column.size() + finding.value.size() +
            finding.detail.size() + 48;
  }
  std::string out;
  out.reserve(size);
  out.append(kFindingsHeader).append("\r\n");
  for (const Finding& finding : findings) {
    append_cell(out, finding.table);
    out += '\t';
    out += std::to_string(finding.line);
    out += '\t';
    append_cell(out, finding.row);
    out += '\t';
    append_cell(out, finding.column);
    out += '\t';
    append_cell(out, finding.value);
    out += '\t';
    out += kind_word(finding.kind);
    out += '\t';
    append_cell(out, finding.detail);
    out += "\r\n";
  }
  return out;
}

}  // namespace check
