#include "changes.h"

#include <algorithm>
#include <utility>

namespace changes {

namespace {

using table_text::kNone;

// Columns of the two headers identified by text and occurrence.
struct Columns {
  std::vector<size_t> before_of_after;  // kNone: the column is only in AFTER
  std::vector<size_t> after_of_before;  // kNone: the column is only in BEFORE
};

Columns pair_columns(const std::vector<std::string_view>& before, const std::vector<std::string_view>& after) {
  table_text::Matching columns = table_text::match_columns(before, after);
  return {std::move(columns.first_of_second), std::move(columns.second_of_first)};
}

// Asks for a line's bytes to be brought into the cache ahead of their use.
void bring_near([[maybe_unused]] std::string_view line) {
#if defined(__GNUC__)
  for (size_t at = 0; at < line.size(); at += 64) __builtin_prefetch(line.data() + at);
#endif
}

class Comparer {
 public:
  Comparer(std::string_view table_name, const Table& before, const Table& after, std::string& lines,
           const ChangeVisitor* visit, const CellRules* cells)
      : name_(table_name), before_(before), after_(after), lines_(lines), visit_(visit), cells_(cells),
        columns_(pair_columns(before.header, after.header)), same_columns_(before.header == after.header) {
    if (cells_ != nullptr && cells_->rules->known()) {
      // The rule of each AFTER column that BEFORE has too, made once.
      rules_.resize(after_.header.size());
      for (size_t j = 0; j < after_.header.size(); ++j) {
        const size_t i = columns_.before_of_after[j];
        if (i != kNone) rules_[j] = cells_->rules->rule(after_.header[j], i == 0 || j == 0);
        compiled_ = compiled_ || rules_[j].compare != compiled::Compare::bytes;
      }
    }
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
  bool compare_rows(std::string_view row_name, size_t before_index, size_t after_index, size_t order) {
    bool changed = false;
    const bool both = before_index != kNone && after_index != kNone;
    const auto change = [&](std::string_view column, size_t i, size_t j, std::string_view before,
                            std::string_view after) {
      if (before == after) return;
      if (compiled_ && both && i != kNone && j != kNone &&
          cells_->comparer->same(rules_[j], before, *cells_->before, after, *cells_->after)) {
        ++counts_.respelled;
        return;
      }
      lines_.append(name_).append(1, '\t').append(row_name).append(1, '\t').append(column).append(1, '\t');
      lines_.append(before).append(1, '\t').append(after).append("\r\n");
      ++counts_.cells;
      changed = true;
      if (visit_ != nullptr) {
        (*visit_)({row_name, column, before, after, before_index, after_index, i, j, order,
                   j != kNone ? j : before_only_order_[i]});
      }
    };
    before_cells_.clear();
    after_cells_.clear();
    size_t first = 0;
    if (both && same_columns_ && differing_cells(before_index, after_index, first)) {
      // Under equal headers each column is the column of its place: only the cells that may
      // differ are looked at, the others being equal.
      for (size_t k = 0; k < after_cells_.size(); ++k) {
        change(after_.header[first + k], first + k, first + k, before_cells_[k], after_cells_[k]);
      }
      return changed;
    }
    if (before_index != kNone) before_.split_row(before_index, before_cells_);
    if (after_index != kNone) after_.split_row(after_index, after_cells_);
    const std::span<const std::string_view> before_row(before_cells_);
    const std::span<const std::string_view> after_row(after_cells_);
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

  // For two rows that both have exactly the header's cells: the cells from the one holding the
  // first byte where their lines differ up to the one holding the last (the cells before and
  // after lie in bytes both lines share, so they are equal), put in before_cells_ and
  // after_cells_, `first` the column of the first of them. False for rows of other widths.
  bool differing_cells(size_t before_index, size_t after_index, size_t& first) {
    if (!before_.line_is_written_row(before_index) || !after_.line_is_written_row(after_index)) return false;
    const std::string_view before = before_.line(before_index);
    const std::string_view after = after_.line(after_index);
    const size_t shorter = std::min(before.size(), after.size());
    const size_t same_start =
        static_cast<size_t>(std::mismatch(before.begin(), before.begin() + shorter, after.begin()).first - before.begin());
    size_t same_end = 0;
    while (same_end < shorter - same_start && before[before.size() - 1 - same_end] == after[after.size() - 1 - same_end]) {
      ++same_end;
    }
    const size_t last_tab = before.substr(0, same_start).rfind('\t');
    const size_t from = last_tab == std::string_view::npos ? 0 : last_tab + 1;
    const size_t tab_after = before.find('\t', before.size() - same_end);
    const size_t before_to = tab_after == std::string_view::npos ? before.size() : tab_after;
    const size_t after_to = after.size() - (before.size() - before_to);
    first = static_cast<size_t>(std::count(before.begin(), before.begin() + from, '\t'));
    table_text::split_cells(before.substr(from, before_to - from), kNone, before_cells_);
    table_text::split_cells(after.substr(from, after_to - from), kNone, after_cells_);
    return true;
  }

  // Rows in AFTER order, then the rows only in BEFORE. Where the headers are equal, every column
  // is the column of the same place on the other side, so two rows whose lines are equal byte
  // for byte have equal cells: only rows whose lines differ are split.
  Counts compare() {
    bool by_name = true;
    std::vector<char> same_lines;
    const table_text::Matching rows = table_text::match_named_rows(before_, after_, by_name, &same_lines);
    // The rows to look at, so that the lines of those a few ahead are asked for before their
    // turn (they lie far apart in the texts, mostly, and are not in the cache).
    std::vector<size_t> looked_at;
    for (size_t r = 0; r < after_.rows(); ++r) {
      if (!same_columns_ || same_lines[r] == 0) looked_at.push_back(r);
    }
    constexpr size_t kAhead = 4;
    for (size_t k = 0; k < looked_at.size(); ++k) {
      if (k + kAhead < looked_at.size()) {
        const size_t next = looked_at[k + kAhead];
        bring_near(after_.line(next));
        if (rows.first_of_second[next] != kNone) bring_near(before_.line(rows.first_of_second[next]));
      }
      const size_t r = looked_at[k];
      const size_t i = rows.first_of_second[r];
      const std::string name = table_text::row_name(after_, r, by_name);
      if (i == kNone) {
        ++counts_.rows_added;
        compare_rows(name, kNone, r, r);
      } else if (compare_rows(name, i, r, r)) {
        ++counts_.rows_changed;
      }
    }
    for (size_t i = 0; i < before_.rows(); ++i) {
      if (rows.second_of_first[i] != kNone) continue;
      compare_rows(table_text::row_name(before_, i, by_name), i, kNone, after_.rows() + counts_.rows_removed);
      ++counts_.rows_removed;
    }
    return counts_;
  }

 private:
  std::string_view name_;
  const Table& before_;
  const Table& after_;
  std::string& lines_;
  const ChangeVisitor* visit_;
  const CellRules* cells_;
  Columns columns_;
  bool same_columns_;  // the headers are equal: each column is the column of the same place
  std::vector<compiled::ColumnRule> rules_;  // by AFTER column, when cells compare by their rules
  bool compiled_ = false;                    // some column compares by more than its bytes
  std::vector<size_t> before_only_order_;  // the order of each column only in BEFORE
  Counts counts_;
  std::vector<size_t> later_;
  std::vector<std::string_view> before_cells_;  // the cells of the rows compared
  std::vector<std::string_view> after_cells_;
};

std::string count_text(size_t value) { return std::to_string(value); }

std::string rows_and_columns(const Counts& counts) {
  return "rows changed " + count_text(counts.rows_changed) + ", added " + count_text(counts.rows_added) +
         ", removed " + count_text(counts.rows_removed) + "; columns added " + count_text(counts.columns_added) +
         ", removed " + count_text(counts.columns_removed);
}

}  // namespace

Counts& Counts::operator+=(const Counts& other) {
  cells += other.cells;
  rows_changed += other.rows_changed;
  rows_added += other.rows_added;
  rows_removed += other.rows_removed;
  columns_added += other.columns_added;
  columns_removed += other.columns_removed;
  respelled += other.respelled;
  return *this;
}

Counts compare_tables(std::string_view table_name, const Table& before, const Table& after, std::string& lines,
                      const ChangeVisitor* visit, const CellRules* cells) {
  return Comparer(table_name, before, after, lines, visit, cells).compare();
}

std::string table_line(std::string_view name, const Counts& counts, bool respelled) {
  return std::string(name) + ": cells changed " + count_text(counts.cells) + "; " + rows_and_columns(counts) +
         (respelled ? "; re-spelled " + count_text(counts.respelled) : "");
}

std::string total_line(size_t tables_changed, size_t tables_compared, size_t only_in_one, const Counts& counts,
                       bool respelled) {
  return "total: tables changed " + count_text(tables_changed) + " of " + count_text(tables_compared) +
         ", only in one folder " + count_text(only_in_one) + "; cells changed " + count_text(counts.cells) + "; " +
         rows_and_columns(counts) + (respelled ? "; re-spelled " + count_text(counts.respelled) : "");
}

std::string respelled_line(std::string_view name, const Counts& counts) {
  return std::string(name) + ": no change; re-spelled " + count_text(counts.respelled);
}

}  // namespace changes
