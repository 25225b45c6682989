// The changes as a page to look at: one self-contained HTML5 file (its style and script inline,
// nothing loaded from elsewhere), UTF-8, the same bytes for the same folders.
//
// The page shows the two folders as typed and the totals, a summary with one row per changed
// table (linking to its section), the tables in one folder only, and for each changed table a
// section whose id is the table's name: its rows with a change, in the changes file's order, in
// grids of consecutive rows, each grid with the columns its rows change (in the changes file's
// order); rows and columns left out are marked on the next one shown. Every cell of a change is
// a `td` with the class `changed`, `added` or `removed` and the attributes `data-row` (the row's
// name) and `data-column` (the column's header text).
//
// The page grows with the number of changes, not with the size of the tables: grids as the
// shared renderer makes them (html_page.h), a section shows at most the first
// kReportChangesShown changes of its table, a cell's text is cut after about report::kCellBytes
// bytes of markup, a section stops once it passes kReportSectionBytes, and the page's sections
// once the page passes kReportPageBytes or kReportPageCells grid cells; each section that leaves
// changes out says how many more are in the changes file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "changes.h"

namespace changes {

inline constexpr size_t kReportChangesShown = 2000;
inline constexpr size_t kReportSectionBytes = size_t{3} << 20;
inline constexpr size_t kReportPageBytes = size_t{15} << 20;
inline constexpr size_t kReportPageCells = 150000;

class HtmlReport {
 public:
  // The folders and the changes file as typed; `respelled`: the counts of re-spelled cells are
  // shown (cells compared by what the game compiles them to).
  HtmlReport(std::string_view before_dir, std::string_view after_dir, std::string_view changes_file,
             bool respelled = false);

  // The visitor that keeps what the next add_table shows: hand it to compare_tables.
  const ChangeVisitor* visitor() { return &visitor_; }
  // Adds the section of a table compared through visitor() (nothing when nothing changed); the
  // two tables are those compared, still in memory.
  void add_table(std::string_view name, const Table& before, const Table& after, const Counts& counts);
  // A table found in one folder only (the folder as typed).
  void add_only(std::string_view folder, std::string_view name);
  // The whole page.
  std::string page(size_t tables_changed, size_t tables_compared, size_t only_in_one, const Counts& total) const;

 private:
  struct KeptRow {
    std::string name;
    size_t before_row;
    size_t after_row;
    size_t order;
    size_t first_change;  // into changes_
  };
  struct KeptChange {
    std::string_view column;
    std::string_view before;
    std::string_view after;
    size_t before_column;
    size_t after_column;
    size_t column_order;
  };

  void keep(const Change& change);
  size_t page_bytes() const { return summary_.size() + only_.size() + sections_.size(); }

  std::string before_dir_;
  std::string after_dir_;
  std::string changes_file_;
  bool respelled_;
  ChangeVisitor visitor_;
  // The table being compared: its first changes and their rows.
  std::vector<KeptRow> rows_;
  std::vector<KeptChange> changes_;
  // The page's parts, assembled table by table.
  std::string summary_;
  std::string only_;
  std::string sections_;
  size_t page_cells_ = 0;  // the cells of the page's grids
};

}  // namespace changes
