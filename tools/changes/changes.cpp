#include "changes.h"

#include <algorithm>
#include <limits>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "base/files.h"

namespace changes {

namespace {

constexpr size_t kNone = kAbsent;

// Appends the cells of one line, at most `limit` of them.
void split_cells(std::string_view line, size_t limit, std::vector<std::string_view>& cells) {
  size_t start = 0;
  for (size_t taken = 0; taken < limit; ++taken) {
    const size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) {
      cells.push_back(line.substr(start));
      return;
    }
    cells.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
}

// Columns of the two headers paired by text and occurrence.
struct Columns {
  std::vector<size_t> before_of_after;  // kNone: the column is only in AFTER
  std::vector<size_t> after_of_before;  // kNone: the column is only in BEFORE
};

Columns pair_columns(const std::vector<std::string_view>& before, const std::vector<std::string_view>& after) {
  Columns columns;
  columns.before_of_after.assign(after.size(), kNone);
  columns.after_of_before.assign(before.size(), kNone);
  // Each BEFORE text leads to its first occurrence, each occurrence to the next one of that text.
  std::unordered_map<std::string_view, size_t> next_unpaired;
  next_unpaired.reserve(before.size());
  std::vector<size_t> next_same(before.size(), kNone);
  std::unordered_map<std::string_view, size_t> last;
  last.reserve(before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    auto [found, inserted] = last.try_emplace(before[i], i);
    if (inserted) {
      next_unpaired.emplace(before[i], i);
    } else {
      next_same[found->second] = i;
      found->second = i;
    }
  }
  for (size_t j = 0; j < after.size(); ++j) {
    auto found = next_unpaired.find(after[j]);
    if (found == next_unpaired.end() || found->second == kNone) continue;
    const size_t i = found->second;
    columns.before_of_after[j] = i;
    columns.after_of_before[i] = j;
    found->second = next_same[i];
  }
  return columns;
}

// True when every data row's first cell is non-empty and unique in the table.
bool has_row_names(const Table& table) {
  std::unordered_set<std::string_view> seen;
  seen.reserve(table.rows());
  for (size_t r = 0; r < table.rows(); ++r) {
    const std::string_view name = table.row(r)[0];
    if (name.empty() || !seen.insert(name).second) return false;
  }
  return true;
}

class Comparer {
 public:
  Comparer(std::string_view table_name, const Table& before, const Table& after, std::string& lines,
           const ChangeVisitor* visit)
      : name_(table_name), before_(before), after_(after), lines_(lines), visit_(visit),
        columns_(pair_columns(before.header, after.header)) {
    for (size_t j : columns_.before_of_after) counts_.columns_added += j == kNone;
    for (size_t i : columns_.after_of_before) counts_.columns_removed += i == kNone;
    if (visit_ != nullptr) {
      // The columns only in BEFORE follow the AFTER columns in the changes file's order.
      size_t order = after_.header.size();
      before_only_order_.assign(before_.header.size(), kNone);
      for (size_t i = 0; i < before_.header.size(); ++i) {
        if (columns_.after_of_before[i] == kNone) before_only_order_[i] = order++;
      }
    }
  }

  // Compares the row pair (its indexes in the two tables, kNone for an absent row, which is an
  // empty span; `order` its place in the changes file's order). True when a cell differs.
  bool compare_rows(std::string_view row_name, size_t before_index, size_t after_index, size_t order,
                    std::span<const std::string_view> before_row, std::span<const std::string_view> after_row) {
    bool changed = false;
    const auto change = [&](std::string_view column, size_t i, size_t j, std::string_view before,
                            std::string_view after) {
      if (before == after) return;
      lines_.append(name_).append(1, '\t').append(row_name).append(1, '\t').append(column).append(1, '\t');
      lines_.append(before).append(1, '\t').append(after).append("\r\n");
      ++counts_.cells;
      changed = true;
      if (visit_ != nullptr) {
        (*visit_)({row_name, column, before, after, before_index, after_index, i, j, order,
                   j != kNone ? j : before_only_order_[i]});
      }
    };
    // The AFTER columns this row has.
    for (size_t j = 0; j < after_row.size(); ++j) {
      const size_t i = columns_.before_of_after[j];
      change(after_.header[j], i, j, i != kNone && i < before_row.size() ? before_row[i] : std::string_view(),
             after_row[j]);
    }
    // AFTER columns past the end of a short AFTER row that the BEFORE row has, in AFTER order.
    // Only this row's own cells are visited, so that short rows under a wide header stay cheap.
    later_.clear();
    for (size_t i = 0; i < before_row.size(); ++i) {
      const size_t j = columns_.after_of_before[i];
      if (j != kNone && j >= after_row.size()) later_.push_back(j);
    }
    std::sort(later_.begin(), later_.end());
    for (size_t j : later_) {
      change(after_.header[j], columns_.before_of_after[j], j, before_row[columns_.before_of_after[j]], {});
    }
    // Columns only in BEFORE.
    for (size_t i = 0; i < before_row.size(); ++i) {
      if (columns_.after_of_before[i] == kNone) change(before_.header[i], i, kNone, before_row[i], {});
    }
    return changed;
  }

  Counts compare() {
    if (has_row_names(before_) && has_row_names(after_)) {
      compare_by_name();
    } else {
      compare_by_position();
    }
    return counts_;
  }

 private:
  void compare_by_name() {
    std::unordered_map<std::string_view, size_t> before_rows;
    before_rows.reserve(before_.rows());
    for (size_t r = 0; r < before_.rows(); ++r) before_rows.emplace(before_.row(r)[0], r);
    std::vector<bool> paired(before_.rows(), false);
    for (size_t r = 0; r < after_.rows(); ++r) {
      const auto after_row = after_.row(r);
      const auto found = before_rows.find(after_row[0]);
      if (found == before_rows.end()) {
        ++counts_.rows_added;
        compare_rows(after_row[0], kNone, r, r, {}, after_row);
        continue;
      }
      paired[found->second] = true;
      if (compare_rows(after_row[0], found->second, r, r, before_.row(found->second), after_row)) {
        ++counts_.rows_changed;
      }
    }
    for (size_t r = 0; r < before_.rows(); ++r) {
      if (paired[r]) continue;
      compare_rows(before_.row(r)[0], r, kNone, after_.rows() + counts_.rows_removed, before_.row(r), {});
      ++counts_.rows_removed;
    }
  }

  void compare_by_position() {
    const size_t rows = std::max(before_.rows(), after_.rows());
    for (size_t r = 0; r < rows; ++r) {
      const std::string number = std::to_string(r + 1);
      const bool in_before = r < before_.rows();
      const bool in_after = r < after_.rows();
      const bool changed = compare_rows(number, in_before ? r : kNone, in_after ? r : kNone, r,
                                        in_before ? before_.row(r) : std::span<const std::string_view>(),
                                        in_after ? after_.row(r) : std::span<const std::string_view>());
      if (!in_before) {
        ++counts_.rows_added;
      } else if (!in_after) {
        ++counts_.rows_removed;
      } else if (changed) {
        ++counts_.rows_changed;
      }
    }
  }

  std::string_view name_;
  const Table& before_;
  const Table& after_;
  std::string& lines_;
  const ChangeVisitor* visit_;
  Columns columns_;
  std::vector<size_t> before_only_order_;  // the order of each column only in BEFORE
  Counts counts_;
  std::vector<size_t> later_;
};

std::string count_text(size_t value) { return std::to_string(value); }

std::string rows_and_columns(const Counts& counts) {
  return "rows changed " + count_text(counts.rows_changed) + ", added " + count_text(counts.rows_added) +
         ", removed " + count_text(counts.rows_removed) + "; columns added " + count_text(counts.columns_added) +
         ", removed " + count_text(counts.columns_removed);
}

}  // namespace

Table parse_table(std::string_view text) {
  Table table;
  size_t start = 0;
  bool header = true;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    size_t next = end + 1;
    if (end == std::string_view::npos) {
      end = text.size();  // a last line without a line end
      next = end;
    } else if (end > start && text[end - 1] == '\r') {
      --end;
    }
    const std::string_view line = text.substr(start, end - start);
    if (header) {
      split_cells(line, kNone, table.header);
      table.row_start.push_back(0);
      header = false;
    } else {
      split_cells(line, table.header.size(), table.cells);
      table.row_start.push_back(table.cells.size());
    }
    start = next;
  }
  return table;
}

Counts& Counts::operator+=(const Counts& other) {
  cells += other.cells;
  rows_changed += other.rows_changed;
  rows_added += other.rows_added;
  rows_removed += other.rows_removed;
  columns_added += other.columns_added;
  columns_removed += other.columns_removed;
  return *this;
}

Counts compare_tables(std::string_view table_name, const Table& before, const Table& after, std::string& lines,
                      const ChangeVisitor* visit) {
  return Comparer(table_name, before, after, lines, visit).compare();
}

std::string display(const fs::path& path) {
  try {
    return path.string();
  } catch (const std::exception&) {
    const std::u8string bytes = path.u8string();
    return std::string(bytes.begin(), bytes.end());
  }
}

bool list_tables(const fs::path& dir, std::vector<TableFile>& tables, std::string& error) {
  tables.clear();
  std::error_code code;
  const fs::file_status status = fs::status(dir, code);
  if (code && status.type() != fs::file_type::not_found) {
    error = "cannot be read (" + code.message() + ")";
    return false;
  }
  if (!fs::exists(status)) {
    error = "no such folder";
    return false;
  }
  if (!fs::is_directory(status)) {
    error = "not a folder";
    return false;
  }
  fs::directory_iterator it(dir, code);
  for (const fs::directory_iterator end; !code && it != end; it.increment(code)) {
    const std::string name = display(it->path().filename());
    if (name.size() < 4 || !files::ascii_iequal(std::string_view(name).substr(name.size() - 4), ".txt")) continue;
    std::error_code file_code;
    if (!it->is_regular_file(file_code)) continue;  // a folder named *.txt is not a table
    tables.push_back({name, it->path()});
  }
  if (code) {
    error = "cannot be listed (" + code.message() + ")";
    tables.clear();
    return false;
  }
  std::sort(tables.begin(), tables.end(), [](const TableFile& a, const TableFile& b) { return a.name < b.name; });
  return true;
}

Pairing pair_tables(const std::vector<TableFile>& before, const std::vector<TableFile>& after) {
  // Both lists are in byte order, so every group of names equal but for case is too.
  std::unordered_map<std::string, std::vector<size_t>> before_groups;
  before_groups.reserve(before.size());
  for (size_t i = 0; i < before.size(); ++i) before_groups[files::ascii_lower(before[i].name)].push_back(i);
  std::unordered_map<std::string, std::vector<size_t>> after_groups;
  after_groups.reserve(after.size());
  for (size_t j = 0; j < after.size(); ++j) after_groups[files::ascii_lower(after[j].name)].push_back(j);

  std::unordered_map<std::string_view, size_t> before_names;
  before_names.reserve(before.size());
  for (size_t i = 0; i < before.size(); ++i) before_names.emplace(before[i].name, i);

  Pairing pairing;
  std::vector<bool> before_paired(before.size(), false);
  std::vector<bool> after_paired(after.size(), false);
  for (const auto& [key, after_group] : after_groups) {
    const auto found = before_groups.find(key);
    if (found == before_groups.end()) continue;
    const std::vector<size_t>& before_group = found->second;
    // Exactly equal names first.
    for (size_t j : after_group) {
      const auto exact = before_names.find(after[j].name);
      if (exact == before_names.end()) continue;
      pairing.pairs.emplace_back(exact->second, j);
      before_paired[exact->second] = after_paired[j] = true;
    }
    // Then the others, in byte order.
    size_t next = 0;
    for (size_t j : after_group) {
      if (after_paired[j]) continue;
      while (next < before_group.size() && before_paired[before_group[next]]) ++next;
      if (next == before_group.size()) break;
      pairing.pairs.emplace_back(before_group[next], j);
      before_paired[before_group[next]] = after_paired[j] = true;
    }
  }
  std::sort(pairing.pairs.begin(), pairing.pairs.end(),
            [](const auto& a, const auto& b) { return a.second < b.second; });
  for (size_t i = 0; i < before.size(); ++i) {
    if (!before_paired[i]) pairing.only_before.push_back(i);
  }
  for (size_t j = 0; j < after.size(); ++j) {
    if (!after_paired[j]) pairing.only_after.push_back(j);
  }
  return pairing;
}

std::string table_line(std::string_view name, const Counts& counts) {
  return std::string(name) + ": cells changed " + count_text(counts.cells) + "; " + rows_and_columns(counts);
}

std::string total_line(size_t tables_changed, size_t tables_compared, size_t only_in_one, const Counts& counts) {
  return "total: tables changed " + count_text(tables_changed) + " of " + count_text(tables_compared) +
         ", only in one folder " + count_text(only_in_one) + "; cells changed " + count_text(counts.cells) + "; " +
         rows_and_columns(counts);
}

}  // namespace changes
