#include "merge.h"

#include <vector>

namespace merge {

namespace {

using table_text::kNone;
using table_text::Matching;

// A row or column of the merge: its index in each version, kNone where a version lacks it.
struct Slot {
  size_t base = kNone;
  size_t mine = kNone;
  size_t theirs = kNone;
};

// The rows or columns of the result, and those removed (BASE has them, a side lacks them).
struct Arrangement {
  std::vector<Slot> kept;
  std::vector<Slot> removed;  // in BASE's order
  size_t added = 0;
};

// Matchings of the three versions: base with mine, base with theirs, mine with theirs.
// `interleave`: a row only THEIRS added follows the row before it in THEIRS (rows); otherwise
// those come after all of MINE's (columns).
Arrangement arrange(const Matching& base_mine, const Matching& base_theirs, const Matching& mine_theirs,
                    bool interleave) {
  const size_t mine_count = base_mine.first_of_second.size();
  const size_t theirs_count = base_theirs.first_of_second.size();
  Arrangement arrangement;
  // THEIRS's additions, each with the MINE index (+1) it follows, 0 for first.
  std::vector<std::pair<size_t, size_t>> added_by_theirs;
  size_t anchor = 0;
  for (size_t t = 0; t < theirs_count; ++t) {
    const size_t m = mine_theirs.first_of_second[t];
    if (m != kNone) {
      anchor = m + 1;  // a row both sides have is in the result
    } else if (base_theirs.first_of_second[t] == kNone) {
      added_by_theirs.emplace_back(interleave ? anchor : mine_count, t);
    }
  }
  // Each anchor has one run of THEIRS's additions, which directly follow it in THEIRS.
  std::vector<size_t> run_start(mine_count + 1, kNone);
  for (size_t a = added_by_theirs.size(); a-- > 0;) run_start[added_by_theirs[a].first] = a;
  arrangement.kept.reserve(mine_count + added_by_theirs.size());
  const auto place_run = [&](size_t at) {
    for (size_t a = run_start[at]; a < added_by_theirs.size() && added_by_theirs[a].first == at; ++a) {
      arrangement.kept.push_back({kNone, kNone, added_by_theirs[a].second});
      ++arrangement.added;
    }
  };
  if (interleave) place_run(0);
  for (size_t m = 0; m < mine_count; ++m) {
    const Slot slot = {base_mine.first_of_second[m], m, mine_theirs.second_of_first[m]};
    if (slot.theirs != kNone || slot.base == kNone) {
      arrangement.kept.push_back(slot);
      arrangement.added += slot.base == kNone;
    }
    if (interleave) place_run(m + 1);
  }
  if (!interleave) place_run(mine_count);
  const size_t base_count = base_mine.second_of_first.size();
  for (size_t b = 0; b < base_count; ++b) {
    const Slot slot = {b, base_mine.second_of_first[b], base_theirs.second_of_first[b]};
    if (slot.mine == kNone || slot.theirs == kNone) arrangement.removed.push_back(slot);
  }
  return arrangement;
}

class Merger {
 public:
  Merger(std::string_view name, const Table& base, const Table& mine, const Table& theirs, std::string& merged,
         std::string& conflicts)
      : name_(name), base_(base), mine_(mine), theirs_(theirs), merged_(merged), conflicts_(conflicts),
        by_name_(table_text::rows_by_name({&base, &mine, &theirs})) {}

  Counts merge() {
    const Arrangement columns = arrange(table_text::match_columns(base_.header, mine_.header),
                                        table_text::match_columns(base_.header, theirs_.header),
                                        table_text::match_columns(mine_.header, theirs_.header), false);
    const Arrangement rows = arrange(table_text::match_rows(base_, mine_, by_name_),
                                     table_text::match_rows(base_, theirs_, by_name_),
                                     table_text::match_rows(mine_, theirs_, by_name_), true);
    counts_.columns_added = columns.added;
    counts_.columns_removed = columns.removed.size();
    counts_.rows_added = rows.added;
    counts_.rows_removed = rows.removed.size();
    if (columns.kept.empty() && rows.kept.empty()) return counts_;

    for (size_t c = 0; c < columns.kept.size(); ++c) {
      if (c != 0) merged_.push_back('\t');
      merged_.append(header(columns.kept[c]));
    }
    merged_.append("\r\n");
    for (const Slot& row : rows.kept) {
      for (size_t c = 0; c < columns.kept.size(); ++c) {
        if (c != 0) merged_.push_back('\t');
        merged_.append(merge_cell(row, columns.kept[c]));
      }
      merged_.append("\r\n");
      for (const Slot& column : columns.removed) removed_cell(row, column);
    }
    // Rows one side removed, where the other changed cells.
    for (const Slot& row : rows.removed) {
      if (row.mine == kNone && row.theirs == kNone) continue;
      for (const Slot& column : columns.kept) removed_cell(row, column);
      for (const Slot& column : columns.removed) removed_cell(row, column);
    }
    return counts_;
  }

 private:
  std::string_view header(const Slot& column) const {
    if (column.mine != kNone) return mine_.header[column.mine];
    if (column.theirs != kNone) return theirs_.header[column.theirs];
    return base_.header[column.base];
  }

  std::string row_name(const Slot& row) const {
    if (row.mine != kNone) return table_text::row_name(mine_, row.mine, by_name_);
    if (row.theirs != kNone) return table_text::row_name(theirs_, row.theirs, by_name_);
    return table_text::row_name(base_, row.base, by_name_);
  }

  // The merged cell of a row and a column of the result.
  std::string_view merge_cell(const Slot& row, const Slot& column) {
    const std::string_view base = base_.cell(row.base, column.base);
    const std::string_view mine = mine_.cell(row.mine, column.mine);
    const std::string_view theirs = theirs_.cell(row.theirs, column.theirs);
    if (mine == base) {
      counts_.from_theirs += theirs != base;
      return theirs;
    }
    if (theirs == base || theirs == mine) {
      ++counts_.from_mine;
      return mine;
    }
    conflict(row, column, base, mine, theirs, {});
    return mine;
  }

  // A cell of a row or column that one side removed: a conflict when the other side, which has
  // both the row and the column, changed it.
  void removed_cell(const Slot& row, const Slot& column) {
    const bool mine_has = row.mine != kNone && column.mine != kNone;
    const bool theirs_has = row.theirs != kNone && column.theirs != kNone;
    if (mine_has == theirs_has) return;
    const std::string_view base = base_.cell(row.base, column.base);
    const std::string_view mine = mine_.cell(row.mine, column.mine);
    const std::string_view theirs = theirs_.cell(row.theirs, column.theirs);
    if ((mine_has ? mine : theirs) == base) return;
    conflict(row, column, base, mine, theirs, mine_has ? "removed in theirs" : "removed in mine");
  }

  void conflict(const Slot& row, const Slot& column, std::string_view base, std::string_view mine,
                std::string_view theirs, std::string_view note) {
    ++counts_.conflicts;
    conflicts_.append(name_).append(1, '\t').append(row_name(row)).append(1, '\t').append(header(column));
    conflicts_.append(1, '\t').append(base).append(1, '\t').append(mine).append(1, '\t').append(theirs);
    conflicts_.append(1, '\t').append(note).append("\r\n");
  }

  std::string_view name_;
  const Table& base_;
  const Table& mine_;
  const Table& theirs_;
  std::string& merged_;
  std::string& conflicts_;
  const bool by_name_;
  Counts counts_;
};

std::string count_text(size_t value) { return std::to_string(value); }

std::string counts_text(const Counts& counts) {
  return "from mine " + count_text(counts.from_mine) + " cells, from theirs " + count_text(counts.from_theirs) +
         " cells; rows added " + count_text(counts.rows_added) + ", removed " + count_text(counts.rows_removed) +
         "; columns added " + count_text(counts.columns_added) + ", removed " + count_text(counts.columns_removed) +
         "; conflicts " + count_text(counts.conflicts);
}

}  // namespace

Counts& Counts::operator+=(const Counts& other) {
  from_mine += other.from_mine;
  from_theirs += other.from_theirs;
  rows_added += other.rows_added;
  rows_removed += other.rows_removed;
  columns_added += other.columns_added;
  columns_removed += other.columns_removed;
  conflicts += other.conflicts;
  return *this;
}

Counts merge_tables(std::string_view table_name, const Table& base, const Table& mine, const Table& theirs,
                    std::string& merged, std::string& conflicts) {
  return Merger(table_name, base, mine, theirs, merged, conflicts).merge();
}

std::string merged_line(std::string_view name, const Counts& counts) {
  return std::string(name) + ": " + counts_text(counts);
}

std::string whole_line(std::string_view name, bool from_mine) {
  return std::string(name) + (from_mine ? ": from mine only" : ": from theirs only");
}

std::string total_line(size_t tables_merged, size_t tables_whole, const Counts& counts) {
  return "total: tables merged " + count_text(tables_merged) + ", from one side only " + count_text(tables_whole) +
         "; " + counts_text(counts);
}

}  // namespace merge
