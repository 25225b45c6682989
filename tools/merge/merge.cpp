#include "merge.h"

#include <algorithm>
#include <vector>

namespace merge {

namespace {

using table_text::kNone;
using table_text::Matching;

// The rows or columns of the result, and those removed (BASE has them, a side lacks them).
struct Arrangement {
  std::vector<Place> kept;
  std::vector<Place> removed;  // in BASE's order
  size_t added = 0;
};

// Matchings of the three versions: base with mine, base with theirs, mine with theirs.
// `interleave`: a row only THEIRS added follows the row before it in THEIRS (rows); otherwise
// those come after all of MINE's (columns). `back` (by BASE index, may be empty): removed ones a
// decision brings back; THEIRS's stand where an addition of THEIRS would.
Arrangement arrange(const Matching& base_mine, const Matching& base_theirs, const Matching& mine_theirs,
                    bool interleave, const std::vector<char>& back) {
  const auto is_back = [&](size_t b) { return b != kNone && b < back.size() && back[b] != 0; };
  const size_t mine_count = base_mine.first_of_second.size();
  const size_t theirs_count = base_theirs.first_of_second.size();
  Arrangement arrangement;
  // THEIRS's additions (and rows it kept that come back), each with the MINE index (+1) it
  // follows, 0 for first.
  struct Addition {
    size_t anchor;
    size_t theirs;
    size_t base;
  };
  std::vector<Addition> added_by_theirs;
  size_t anchor = 0;
  for (size_t t = 0; t < theirs_count; ++t) {
    const size_t m = mine_theirs.first_of_second[t];
    const size_t b = base_theirs.first_of_second[t];
    if (m != kNone) {
      anchor = m + 1;  // a row both sides have is in the result
    } else if (b == kNone || is_back(b)) {
      added_by_theirs.push_back({interleave ? anchor : mine_count, t, b});
    }
  }
  // Each anchor has one run of THEIRS's additions, which directly follow it in THEIRS.
  std::vector<size_t> run_start(mine_count + 1, kNone);
  for (size_t a = added_by_theirs.size(); a-- > 0;) run_start[added_by_theirs[a].anchor] = a;
  arrangement.kept.reserve(mine_count + added_by_theirs.size());
  const auto place_run = [&](size_t at) {
    for (size_t a = run_start[at]; a < added_by_theirs.size() && added_by_theirs[a].anchor == at; ++a) {
      const Addition& addition = added_by_theirs[a];
      arrangement.kept.push_back({addition.base, kNone, addition.theirs, 0, true, addition.base != kNone});
      arrangement.added += addition.base == kNone;
    }
  };
  if (interleave) place_run(0);
  for (size_t m = 0; m < mine_count; ++m) {
    const size_t b = base_mine.first_of_second[m];
    const size_t t = mine_theirs.second_of_first[m];
    if (t != kNone || b == kNone || is_back(b)) {
      arrangement.kept.push_back({b, m, t, 0, true, t == kNone && b != kNone});
      arrangement.added += b == kNone;
    }
    if (interleave) place_run(m + 1);
  }
  if (!interleave) place_run(mine_count);
  const size_t base_count = base_mine.second_of_first.size();
  for (size_t b = 0; b < base_count; ++b) {
    const Place place = {b, base_mine.second_of_first[b], base_theirs.second_of_first[b], 0, false, false};
    if ((place.mine == kNone || place.theirs == kNone) && !is_back(b)) arrangement.removed.push_back(place);
  }
  for (size_t k = 0; k < arrangement.kept.size(); ++k) arrangement.kept[k].order = k;
  for (size_t k = 0; k < arrangement.removed.size(); ++k) arrangement.removed[k].order = arrangement.kept.size() + k;
  return arrangement;
}

// The three versions of one cell, whether each side has both its row and its column, and which
// versions are equal (by bytes, or by what the game compiles them to).
struct Cell {
  std::string_view base;
  std::string_view mine;
  std::string_view theirs;
  bool mine_has;
  bool theirs_has;
  bool mine_same;    // mine's equals base's
  bool theirs_same;  // theirs's equals base's
  bool sides_same;   // mine's equals theirs's

  // One side removed the row or column, and the other changed the cell: a removal conflict.
  bool removal_conflict() const { return mine_has != theirs_has && !(mine_has ? mine_same : theirs_same); }
  // Whether a version equals base's only by what the game compiles it to, and so on.
  bool respelled() const {
    return (mine_same && mine != base) || (theirs_same && theirs != base) ||
           (!mine_same && !theirs_same && sides_same && mine != theirs);
  }
  const char* removal_note() const { return mine_has ? "removed in theirs" : "removed in mine"; }
  // For a removal conflict: whether a take keeps the row or column removed (it takes the side
  // that removed it).
  bool keeps_removed(Take take) const { return take == (mine_has ? Take::kTheirs : Take::kMine); }
};

class Merger {
 public:
  Merger(std::string_view name, const Table& base, const Table& mine, const Table& theirs, Decisions* decisions,
         const MarkVisitor* visit, std::string& merged, std::string& conflicts, const CellRules* cells,
         const Spill* spill)
      : spill_(spill), name_(name), base_(base), mine_(mine), theirs_(theirs),
        decisions_(decisions != nullptr && decisions->names_table(name) ? decisions : nullptr), visit_(visit),
        merged_(merged), conflicts_(conflicts), by_name_(table_text::rows_by_name({&base, &mine})),
        cells_(cells != nullptr && cells->rules->known() ? cells : nullptr) {
    if (cells_ == nullptr) return;
    // The rule of each column of MINE and of THEIRS, made once.
    bool compiled = false;
    for (const auto& [table, rules] : {std::pair{&mine_, &mine_rules_}, std::pair{&theirs_, &theirs_rules_}}) {
      rules->reserve(table->header.size());
      for (size_t c = 0; c < table->header.size(); ++c) {
        rules->push_back(cells_->rules->rule(table->header[c], c == 0));
        compiled = compiled || rules->back().compare != compiled::Compare::bytes;
      }
    }
    if (!compiled) cells_ = nullptr;
  }

  bool merge(Counts& counts, std::string& error) {
    const Matching column_matches[3] = {table_text::match_columns(base_.header, mine_.header),
                                        table_text::match_columns(base_.header, theirs_.header),
                                        table_text::match_columns(mine_.header, theirs_.header)};
    // Whether each MINE row's line is its BASE row's, and each THEIRS row's its MINE row's.
    std::vector<char> mine_as_base;
    std::vector<char> theirs_as_mine;
    // Whether THEIRS has row names is found as its rows are matched with MINE's (by name when
    // BASE and MINE have them); by position, every matching is.
    Matching row_matches[3];
    row_matches[2] = table_text::match_named_rows(mine_, theirs_, by_name_, &theirs_as_mine);
    row_matches[0] = table_text::match_rows(base_, mine_, by_name_, &mine_as_base);
    row_matches[1] = by_name_ ? table_text::match_rows_through(base_, theirs_, row_matches[0], row_matches[2])
                              : table_text::match_rows(base_, theirs_, false);
    Arrangement columns = arrange(column_matches[0], column_matches[1], column_matches[2], false, {});
    Arrangement rows = arrange(row_matches[0], row_matches[1], row_matches[2], true, {});
    if (decisions_ != nullptr) {
      std::vector<char> rows_back;
      std::vector<char> columns_back;
      if (!returns(rows, columns, rows_back, columns_back, error)) return false;
      if (!rows_back.empty()) rows = arrange(row_matches[0], row_matches[1], row_matches[2], true, rows_back);
      if (!columns_back.empty()) {
        columns = arrange(column_matches[0], column_matches[1], column_matches[2], false, columns_back);
      }
    }
    counts_ = Counts();
    counts_.columns_added = columns.added;
    counts_.columns_removed = columns.removed.size();
    counts_.rows_added = rows.added;
    counts_.rows_removed = rows.removed.size();
    counts_.rows = rows.kept.size();
    counts_.columns = columns.kept.size();

    if (!columns.kept.empty() || !rows.kept.empty()) {
      for (size_t c = 0; c < columns.kept.size(); ++c) {
        if (c != 0) merged_.push_back('\t');
        merged_.append(header(columns.kept[c]));
      }
      merged_.append("\r\n");
    }
    // Where the three headers are equal, every column of the result is the column of the same place
    // in each version, so a row whose three lines are equal byte for byte is its line again when
    // that line has the header's cells (it is written as it stands): only other rows are split.
    // For a large MINE which rows are so is found first, on threads (the tabs of every line are
    // counted); for a small one as each row comes. Those that follow each other in MINE with
    // "\r\n" line ends there are handed on as one run of MINE's bytes.
    const bool same_columns = base_.header == mine_.header && mine_.header == theirs_.header;
    const auto stands = [&](const Place& row) {
      return same_columns && row.base != kNone && row.mine != kNone && row.theirs != kNone &&
             mine_as_base[row.mine] != 0 && theirs_as_mine[row.theirs] != 0 && mine_.line_is_written_row(row.mine);
    };
    std::vector<char> as_it_stands;
    const size_t threads = table_text::row_threads(rows.kept.size(), mine_.text_bytes());
    if (same_columns && threads > 1) {
      as_it_stands.assign(rows.kept.size(), 0);
      table_text::on_threads(threads, [&](size_t t) {
        const auto [from, to] = table_text::share(rows.kept.size(), threads, t);
        for (size_t k = from; k < to; ++k) as_it_stands[k] = stands(rows.kept[k]);
      });
    }
    std::string_view run;  // MINE's bytes of the rows written as they stand not yet handed on
    for (size_t k = 0; k < rows.kept.size(); ++k) {
      const Place& row = rows.kept[k];
      if (as_it_stands.empty() ? stands(row) : as_it_stands[k] != 0) {
        const std::string_view line = mine_.line(row.mine);
        if (!mine_.ends_in_crlf(row.mine)) {
          hand_on(run);
          merged_.append(line).append("\r\n");
          spill_if_large();
          continue;
        }
        if (run.data() + run.size() != line.data() || run.size() >= kSpillBytes) {
          hand_on(run);
          run = {line.data(), 0};
        }
        run = {run.data(), run.size() + line.size() + 2};
        continue;
      }
      hand_on(run);
      const std::string name = row_name(row);
      for (size_t c = 0; c < columns.kept.size(); ++c) {
        if (c != 0) merged_.push_back('\t');
        merged_.append(kept_cell(row, name, columns.kept[c]));
      }
      merged_.append("\r\n");
      for (const Place& column : columns.removed) removed_cell(row, name, column);
      spill_if_large();
    }
    hand_on(run);
    // Rows the result lacks: where one side removed a row the other changed, and (for the page)
    // BASE's cells.
    for (const Place& row : rows.removed) {
      if (row.mine == kNone && row.theirs == kNone && visit_ == nullptr) continue;
      const std::string name = row_name(row);
      for (const Place& column : columns.kept) removed_cell(row, name, column);
      for (const Place& column : columns.removed) removed_cell(row, name, column);
    }
    counts = counts_;
    return true;
  }

 private:
  // Hands on a run of MINE's bytes (emptied), after what `merged_` holds: a short one is copied
  // (a piece handed on is a write of its own).
  void hand_on(std::string_view& run) {
    constexpr size_t kRunBytes = size_t{64} << 10;
    if (run.empty()) return;
    if (spill_ == nullptr || run.size() < kRunBytes) {
      merged_.append(run);
      spill_if_large();
    } else {
      if (!merged_.empty()) (*spill_)(merged_);
      merged_.clear();
      (*spill_)(run);
    }
    run = {};
  }

  void spill_if_large() {
    if (spill_ == nullptr || merged_.size() < kSpillBytes) return;
    (*spill_)(merged_);
    merged_.clear();
  }

  const Spill* spill_;

  std::string_view header(const Place& column) const {
    if (column.mine != kNone) return mine_.header[column.mine];
    if (column.theirs != kNone) return theirs_.header[column.theirs];
    return base_.header[column.base];
  }

  std::string row_name(const Place& row) const {
    if (row.mine != kNone) return table_text::row_name(mine_, row.mine, by_name_);
    if (row.theirs != kNone) return table_text::row_name(theirs_, row.theirs, by_name_);
    return table_text::row_name(base_, row.base, by_name_);
  }

  // The cells of a row of the three versions, split when the row is first asked for (rows are
  // walked one at a time).
  void load(const Place& row) {
    if (row.base == loaded_[0] && row.mine == loaded_[1] && row.theirs == loaded_[2]) return;
    const size_t indexes[3] = {row.base, row.mine, row.theirs};
    const Table* tables[3] = {&base_, &mine_, &theirs_};
    for (size_t v = 0; v < 3; ++v) {
      loaded_[v] = indexes[v];
      row_cells_[v].clear();
      if (indexes[v] != kNone) tables[v]->split_row(indexes[v], row_cells_[v]);
    }
  }
  // The cell of the loaded row of version v (0 base, 1 mine, 2 theirs) under column c.
  std::string_view loaded_cell(size_t v, size_t c) const {
    return c < row_cells_[v].size() ? row_cells_[v][c] : std::string_view();
  }

  Cell cell_at(const Place& row, const Place& column) {
    load(row);
    Cell cell = {loaded_cell(0, column.base), loaded_cell(1, column.mine), loaded_cell(2, column.theirs),
                 row.mine != kNone && column.mine != kNone,
                 row.theirs != kNone && column.theirs != kNone, false, false, false};
    cell.mine_same = cell.mine == cell.base;
    cell.theirs_same = cell.theirs == cell.base;
    // Whether the sides agree matters only where both changed the cell.
    cell.sides_same = !cell.mine_same && !cell.theirs_same && cell.mine == cell.theirs;
    if (cells_ == nullptr || (cell.mine_same && cell.theirs_same)) return cell;
    // The first column (the row names) of any version compares by its bytes; a column neither side
    // has has nothing to compare.
    if (column.base == 0 || column.mine == 0 || column.theirs == 0) return cell;
    if (column.mine == kNone && column.theirs == kNone) return cell;
    const compiled::ColumnRule& rule = column.mine != kNone ? mine_rules_[column.mine] : theirs_rules_[column.theirs];
    if (rule.compare == compiled::Compare::bytes) return cell;
    const bool base_has = row.base != kNone && column.base != kNone;
    compiled::Comparer& compare = *cells_->comparer;
    if (!cell.mine_same && base_has && cell.mine_has) {
      cell.mine_same = compare.same(rule, cell.mine, *cells_->mine, cell.base, *cells_->base);
    }
    if (!cell.theirs_same && base_has && cell.theirs_has) {
      cell.theirs_same = compare.same(rule, cell.theirs, *cells_->theirs, cell.base, *cells_->base);
    }
    if (!cell.mine_same && !cell.theirs_same && !cell.sides_same && cell.mine_has && cell.theirs_has) {
      cell.sides_same = compare.same(rule, cell.mine, *cells_->mine, cell.theirs, *cells_->theirs);
    }
    return cell;
  }

  const DecisionLine* decision(std::string_view row_name, const Place& column, const Cell& cell) {
    if (decisions_ == nullptr) return nullptr;
    return decisions_->find({name_, row_name, header(column), cell.base, cell.mine, cell.theirs});
  }

  // Which removed rows and columns the decisions bring back (by BASE index; left empty when none).
  // Lines of one row or column that disagree are an error.
  bool returns(const Arrangement& rows, const Arrangement& columns, std::vector<char>& rows_back,
               std::vector<char>& columns_back, std::string& error) {
    struct Votes {
      size_t keep = 0;  // the first line that keeps it removed
      size_t back = 0;  // the first line that brings it back
    };
    std::vector<Votes> row_votes(base_.rows());
    std::vector<Votes> column_votes(base_.header.size());
    const auto vote = [&](const Place& row, const std::string& name, const Place& column) {
      const Cell cell = cell_at(row, column);
      if (!cell.removal_conflict()) return;
      const DecisionLine* line = decision(name, column, cell);
      if (line == nullptr || line->take == Take::kOpen) return;
      const bool keep = cell.keeps_removed(line->take);
      for (Votes* votes : {row.in_result ? nullptr : &row_votes[row.base],
                           column.in_result ? nullptr : &column_votes[column.base]}) {
        if (votes == nullptr) continue;
        size_t& first = keep ? votes->keep : votes->back;
        if (first == 0) first = line->line;
      }
    };
    for (const Place& row : rows.removed) {
      if (row.mine == kNone && row.theirs == kNone) continue;
      const std::string name = row_name(row);
      for (const Place& column : columns.kept) vote(row, name, column);
      for (const Place& column : columns.removed) vote(row, name, column);
    }
    // Row by row, so that each row is split once (each column's votes still come in row order).
    bool removed_column_kept = false;
    for (const Place& column : columns.removed) removed_column_kept |= column.mine != kNone || column.theirs != kNone;
    for (const Place& row : rows.kept) {
      if (!removed_column_kept) break;
      const std::string name = row_name(row);
      for (const Place& column : columns.removed) {
        if (column.mine != kNone || column.theirs != kNone) vote(row, name, column);
      }
    }
    const auto settle = [&](const std::vector<Votes>& votes, const Arrangement& arrangement, bool of_rows,
                            std::vector<char>& back) {
      for (const Place& place : arrangement.removed) {
        const Votes& v = votes[place.base];
        if (v.keep != 0 && v.back != 0) {
          const size_t first = v.keep < v.back ? v.keep : v.back;
          const size_t second = v.keep < v.back ? v.back : v.keep;
          error = "decisions file " + decisions_->file() + ", lines " + std::to_string(first) + " and " +
                  std::to_string(second) + ": one keeps " + (of_rows ? "row " + row_name(place) : "column " +
                  std::string(header(place))) + " of " + std::string(name_) +
                  " removed, the other brings it back";
          return false;
        }
        if (v.back == 0) continue;
        back.resize(votes.size());
        back[place.base] = 1;
      }
      return true;
    };
    return settle(row_votes, rows, true, rows_back) && settle(column_votes, columns, false, columns_back);
  }

  // The merged cell of a row and a column of the result.
  std::string_view kept_cell(const Place& row, const std::string& name, const Place& column) {
    if (!row.back && !column.back) {
      // The common case, decided at once: neither side changed the cell's bytes.
      load(row);
      const std::string_view base = loaded_cell(0, column.base);
      const std::string_view mine = loaded_cell(1, column.mine);
      if (mine == base && loaded_cell(2, column.theirs) == base) return mine;
    }
    const Cell cell = cell_at(row, column);
    counts_.respelled += cells_ != nullptr && cell.respelled();
    if (row.back || column.back) {
      // Brought back: the keeping side's cells, its changes conflicts.
      const bool from_mine = row.back ? row.mine != kNone : column.mine != kNone;
      const std::string_view text = from_mine ? cell.mine : cell.theirs;
      if (!cell.removal_conflict()) return text;
      return conflict(row, name, column, cell, cell.removal_note(), text);
    }
    if (cell.mine_same) {
      if (!cell.theirs_same) {
        ++counts_.from_theirs;
        mark(MarkKind::kTheirs, row, name, column, cell, cell.theirs, Take::kOpen);
        return cell.theirs;
      }
      // Neither side changed the value: MINE's bytes (THEIRS's are BASE's, or re-spell them).
      return cell.mine;
    }
    if (cell.theirs_same || cell.sides_same) {
      ++counts_.from_mine;
      mark(MarkKind::kMine, row, name, column, cell, cell.mine, Take::kOpen);
      return cell.mine;
    }
    return conflict(row, name, column, cell, {}, cell.mine);
  }

  // A cell of a row or column the result lacks: a conflict when the side that has both the row
  // and the column changed it; for the page, BASE's text.
  void removed_cell(const Place& row, const std::string& name, const Place& column) {
    const Cell cell = cell_at(row, column);
    counts_.respelled += cells_ != nullptr && cell.mine_has != cell.theirs_has && cell.respelled();
    if (cell.removal_conflict()) {
      conflict(row, name, column, cell, cell.removal_note(), {});
    } else if (visit_ != nullptr && !cell.base.empty()) {
      mark(MarkKind::kRemoved, row, name, column, cell, {}, Take::kOpen);
    }
  }

  // A conflict: its line, and the text its cell gets (`kept` while open; nothing where the result
  // lacks the cell).
  std::string_view conflict(const Place& row, const std::string& name, const Place& column, const Cell& cell,
                            std::string_view note, std::string_view kept) {
    ++counts_.conflicts;
    const DecisionLine* line = decision(name, column, cell);
    const Take take = line != nullptr ? line->take : Take::kOpen;
    std::string_view text = kept;
    if (take != Take::kOpen) {
      ++counts_.settled;
      const bool in_result = row.in_result && column.in_result;
      switch (take) {
        case Take::kMine: text = cell.mine; break;
        case Take::kTheirs: text = cell.theirs; break;
        case Take::kBase: text = cell.base; break;
        default: text = line->value; break;
      }
      if (!in_result) text = {};
    }
    append_line(conflicts_, {name_, name, header(column), cell.base, cell.mine, cell.theirs, note, take_word(take),
                             take != Take::kOpen ? text : line != nullptr ? std::string_view(line->value) : ""});
    mark(take != Take::kOpen ? MarkKind::kSettled : MarkKind::kConflict, row, name, column, cell, text, take);
    return text;
  }

  void mark(MarkKind kind, const Place& row, const std::string& name, const Place& column, const Cell& cell,
            std::string_view result, Take take) {
    if (visit_ == nullptr) return;
    (*visit_)({kind, row, name, column, header(column), cell.base, cell.mine, cell.theirs, result, take});
  }

  std::string_view name_;
  const Table& base_;
  const Table& mine_;
  const Table& theirs_;
  Decisions* decisions_;
  const MarkVisitor* visit_;
  std::string& merged_;
  std::string& conflicts_;
  bool by_name_;  // made false by merge() when THEIRS has no row names
  const CellRules* cells_;  // none: cells compare by their bytes
  std::vector<compiled::ColumnRule> mine_rules_;
  std::vector<compiled::ColumnRule> theirs_rules_;
  Counts counts_;
  // The row whose cells are split (its index in base, mine and theirs) and its cells.
  size_t loaded_[3] = {kNone - 1, kNone - 1, kNone - 1};
  std::vector<std::string_view> row_cells_[3];
};

std::string count_text(size_t value) { return std::to_string(value); }

std::string counts_text(const Counts& counts, bool respelled) {
  return "from mine " + count_text(counts.from_mine) + " cells, from theirs " + count_text(counts.from_theirs) +
         " cells; rows added " + count_text(counts.rows_added) + ", removed " + count_text(counts.rows_removed) +
         "; columns added " + count_text(counts.columns_added) + ", removed " + count_text(counts.columns_removed) +
         "; conflicts " + count_text(counts.conflicts) +
         (respelled ? "; re-spelled " + count_text(counts.respelled) : "");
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
  settled += other.settled;
  rows += other.rows;
  columns += other.columns;
  respelled += other.respelled;
  return *this;
}

bool merge_tables(std::string_view table_name, const Table& base, const Table& mine, const Table& theirs,
                  Decisions* decisions, const MarkVisitor* visit, std::string& merged, std::string& conflicts,
                  Counts& counts, std::string& error, const CellRules* cells, const Spill* spill) {
  return Merger(table_name, base, mine, theirs, decisions, visit, merged, conflicts, cells, spill)
      .merge(counts, error);
}

std::string merged_line(std::string_view name, const Counts& counts, bool respelled) {
  return std::string(name) + ": " + counts_text(counts, respelled);
}

std::string whole_line(std::string_view name, bool from_mine) {
  return std::string(name) + (from_mine ? ": from mine only" : ": from theirs only");
}

std::string total_line(size_t tables_merged, size_t tables_whole, const Counts& counts, bool respelled) {
  return "total: tables merged " + count_text(tables_merged) + ", from one side only " + count_text(tables_whole) +
         "; " + counts_text(counts, respelled);
}

std::string settled_line(std::string_view decisions_file, size_t settled, size_t stale, size_t open) {
  return "decisions from " + std::string(decisions_file) + ": settled " + count_text(settled) + ", stale " +
         count_text(stale) + ", open " + count_text(open);
}

}  // namespace merge
