// The merge as a page to look at, made by the renderer the changes page uses (html_page.h): one
// self-contained HTML5 file, the same bytes for the same inputs.
//
// On top the four folders, the totals and a summary row per merged table that something came to
// (linking to its section), then the tables taken whole from one side, and a legend. One
// `<section id="TABLE">` per table in the summary: grids of the rows and columns where a cell came
// from a side, was removed or conflicts, in the conflicts file's order. Each such cell is a `td`
// with `data-row`, `data-column` and one class: `mine` (the result took MINE's change, also where
// both changed it alike), `theirs` (THEIRS's change), `conflict` (open: base, mine, theirs and
// which the result kept), `settled` (the three and the chosen text) or `removed` (a cell of BASE
// with text in a row or column the result lacks). The cells of a row or column a decision brought
// back are plain, but for its conflicts.
//
// A section shows at most the first kReportCellsShown marked cells of its table and says how many
// more there are; only when the page passes kReportPageBytes (less kReportBytesPerTable for each
// table still to come) do later sections give their counts alone, so that the page stays under
// 20 MB.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "merge.h"

namespace merge {

inline constexpr size_t kReportCellsShown = 2000;
inline constexpr size_t kReportPageBytes = 17000000;
inline constexpr size_t kReportBytesPerTable = 1536;

class MergeReport {
 public:
  // The folders and the conflicts file as typed, and how many tables are to come (through
  // add_table or add_whole).
  // `respelled`: the counts of re-spelled cells are shown (cells compared by what the game
  // compiles them to).
  MergeReport(std::string_view base_dir, std::string_view mine_dir, std::string_view theirs_dir,
              std::string_view out_dir, std::string_view conflicts_file, size_t tables, bool respelled = false);

  // The visitor that keeps what the next add_table shows: hand it to merge_tables.
  const MarkVisitor* visitor() { return &visitor_; }
  // Adds the section of a table merged through visitor() (nothing when nothing came to it); the
  // three versions are those merged, still in memory.
  void add_table(std::string_view name, const Table& base, const Table& mine, const Table& theirs,
                 const Counts& counts);
  // A table taken whole from one side.
  void add_whole(std::string_view name, bool from_mine);
  // The whole page; `stale` counts the stale decisions when there were decisions (`settling`).
  std::string page(size_t tables_merged, size_t tables_whole, const Counts& total, size_t stale, bool settling) const;

 private:
  struct KeptRow {
    std::string name;
    Place place;
    size_t first_mark;  // into marks_
  };
  struct KeptMark {
    Place column;
    std::string_view header;
    MarkKind kind;
    std::string_view base;
    std::string_view mine;
    std::string_view theirs;
    std::string_view result;
    Take take;
    bool in_result;
  };

  void keep(const Mark& mark);
  size_t page_bytes() const { return summary_.size() + whole_.size() + sections_.size(); }
  // What the sections of this table may fill: the page's bytes less a reserve for those to come.
  size_t grid_budget() const;

  std::string base_dir_;
  std::string mine_dir_;
  std::string theirs_dir_;
  std::string out_dir_;
  std::string conflicts_file_;
  bool respelled_;
  MarkVisitor visitor_;
  // The table being merged: its first marked cells and their rows, the columns of marked cells
  // past those in its last row, and how many it marks in all.
  std::vector<KeptRow> rows_;
  std::vector<KeptMark> marks_;
  std::vector<size_t> later_;
  size_t marked_ = 0;
  size_t removed_ = 0;
  // The page's parts, assembled table by table.
  std::string summary_;
  std::string whole_;
  std::string sections_;
  size_t page_cells_ = 0;
  size_t cells_removed_ = 0;  // in all tables
  size_t tables_left_;
  bool full_ = false;  // the page has no room for more grids
};

}  // namespace merge
