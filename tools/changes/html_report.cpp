/*
 * Gathers the differences of each compared table and renders them as sections of one HTML page.
 * While a table is compared, the visitor passes each change to keep, which fills the shared lists
 * rows_ and changes_; add_table then turns them into a summary row and a grid section and empties
 * them. So every comparison through the visitor needs its add_table before the next one starts, or
 * the changes of two tables would mix. page comes last: it joins the accumulated summary,
 * one-folder list and sections without altering them.
 */
#include "html_report.h"

#include <algorithm>

#include "html_page.h"

namespace changes {

namespace {

using report::html_text;
using report::long_text;

// The name is passed empty, so the line starts with the two characters that separate name and
// counts, and substr(2) drops them. A change to that separator in table_line must be matched here.
std::string counts_text(const Counts& counts, bool respelled) {
  // The console line without the table's name.
  const std::string line = table_line("", counts, respelled);
  return line.substr(2);
}

// An absent row or column and a row too short to reach the column all give an empty view, so a
// missing cell compares equal to an empty one.
std::string_view cell(const Table& table, size_t row, size_t column) {
  if (row == kAbsent || column == kAbsent) return {};
  const auto cells = table.row(row);
  return column < cells.size() ? cells[column] : std::string_view();
}

constexpr report::Budget kBudget = {kReportSectionBytes, kReportPageBytes, kReportPageCells};

}  // namespace

// The visitor captures this, so a copied or moved report would still call keep on the old object;
// main builds it in place with emplace.
HtmlReport::HtmlReport(std::string_view before_dir, std::string_view after_dir, std::string_view changes_file,
                       bool respelled)
    : before_dir_(before_dir), after_dir_(after_dir), changes_file_(changes_file), respelled_(respelled),
      visitor_([this](const Change& change) { keep(change); }) {}

void HtmlReport::keep(const Change& change) {
  // Tested before a row is added, so no row is kept without a change. Later changes are dropped
  // here but still counted in the Counts that add_table gets.
  if (changes_.size() >= kReportChangesShown) return;
  // Changes arrive row by row, so comparing with the last kept row is enough to see a new one. Its
  // first_change is the index the change below is about to take: three changes in one row and then
  // two in another give 0 and 3.
  if (rows_.empty() || rows_.back().order != change.row_order) {
    rows_.push_back({std::string(change.row_name), change.before_row, change.after_row, change.row_order,
                     changes_.size()});
  }
  changes_.push_back({change.column, change.before, change.after, change.before_column, change.after_column,
                      change.column_order});
}

void HtmlReport::add_only(std::string_view folder, std::string_view name) {
  only_.append("<li>only in <code>").append(html_text(folder)).append("</code>: ").append(html_text(name)).append(
      "</li>\n");
}

void HtmlReport::add_table(std::string_view name, const Table& before, const Table& after, const Counts& counts) {
  // The destructor empties the lists on every way out, including the early return for a table
  // without changes, so the next comparison starts from nothing.
  struct Forget {
    HtmlReport& report;
    ~Forget() {
      report.rows_.clear();
      report.changes_.clear();
    }
  } forget{*this};
  if (!counts.any()) return;

  // The order of these counts must match the headings that page passes to append_nav, with the
  // seventh present in both or in neither.
  if (respelled_) {
    report::append_summary_row(summary_, name,
                               {counts.cells, counts.rows_changed, counts.rows_added, counts.rows_removed,
                                counts.columns_added, counts.columns_removed, counts.respelled});
  } else {
    report::append_summary_row(summary_, name,
                               {counts.cells, counts.rows_changed, counts.rows_added, counts.rows_removed,
                                counts.columns_added, counts.columns_removed});
  }
  // The columns with a change, in the changes file's order.
  struct Column {
    size_t order;
    size_t before_column;
    size_t after_column;
    std::string_view header;
  };
  // Starts with one entry per change; sorting and removing equal orders leaves one per column.
  // Rows changing columns 2, 5 and then 0, 2 give 0, 2, 5.
  std::vector<Column> columns;
  report::Grid grid;
  columns.reserve(changes_.size());
  for (const KeptChange& change : changes_) {
    columns.push_back({change.column_order, change.before_column, change.after_column, change.column});
  }
  std::sort(columns.begin(), columns.end(), [](const Column& a, const Column& b) { return a.order < b.order; });
  columns.erase(std::unique(columns.begin(), columns.end(),
                            [](const Column& a, const Column& b) { return a.order == b.order; }),
                columns.end());
  // Turns a column's order into its index in the sorted list: with 0, 2, 5, order 5 gives 2. The
  // search finds an exact match because every kept change put its column there.
  const auto column_index = [&](size_t order) {
    return static_cast<size_t>(
        std::lower_bound(columns.begin(), columns.end(), order, [](const Column& c, size_t o) { return c.order < o; }) -
        columns.begin());
  };
  for (const Column& column : columns) {
    grid.columns.push_back({column.order, column.header,
                            column.before_column == kAbsent  ? "column-added"
                            : column.after_column == kAbsent ? "column-removed"
                                                             : ""});
  }
  for (const KeptRow& row : rows_) {
    grid.rows.push_back({row.name, row.order,
                         row.before_row == kAbsent  ? "row-added"
                         : row.after_row == kAbsent ? "row-removed"
                                                    : "",
                         row.first_change});
  }
  for (size_t r = 0; r < rows_.size(); ++r) {
    // A row's changes end where the next row's begin, and the last row's at the end of the list:
    // starts 0 and 3 with five changes give 0 to 2 and 3 to 4.
    const size_t end = r + 1 < rows_.size() ? rows_[r + 1].first_change : changes_.size();
    for (size_t k = rows_[r].first_change; k < end; ++k) {
      const KeptChange& change = changes_[k];
      // A side that lacks the row or the column decides the kind: a row on both sides with a
      // column found only after gives "added". One cell is pushed per change, so grid.cells[k] and
      // changes_[k] stay in step, which the marked callback relies on.
      std::string_view kind = "changed";
      if (rows_[r].before_row == kAbsent || change.before_column == kAbsent) kind = "added";
      if (rows_[r].after_row == kAbsent || change.after_column == kAbsent) kind = "removed";
      grid.cells.push_back({column_index(change.column_order), kind});
    }
  }
  // Orders number the AFTER columns first and then those only in BEFORE, so the total is the sum
  // of both: 10 columns after and 2 removed use orders 0 to 11. Rows work likewise.
  grid.total_columns = after.header.size() + counts.columns_removed;
  grid.total_rows = after.rows() + counts.rows_removed;
  // False once keep has dropped changes, as with 2500 counted and 2000 kept.
  grid.all_cells = changes_.size() == counts.cells;
  grid.marked = [&](std::string& out, size_t, size_t k) {
    const KeptChange& change = changes_[k];
    // The first letter tells the three kinds apart: "added" writes just the new value, "removed"
    // just the old one, "changed" both with an arrow between.
    const char kind = grid.cells[k].kind[0];
    if (kind != 'a') {
      out.append(long_text(change.before) ? "<del class=\"long\">" : "<del>");
      report::append_html_text(out, change.before, true);
      out.append("</del>");
    }
    if (kind == 'c') out.append(" \u2192 ");
    if (kind != 'r') {
      out.append(long_text(change.after) ? "<ins class=\"long\">" : "<ins>");
      report::append_html_text(out, change.after, true);
      out.append("</ins>");
    }
  };
  // Here r and c index rows_ and columns. Like marked, this callback holds references to locals,
  // so the grid must be rendered before add_table returns.
  grid.unmarked = [&](std::string& out, size_t r, size_t c) {
    const KeptRow& row = rows_[r];
    const Column& column = columns[c];
    const std::string_view before_cell = cell(before, row.before_row, column.before_column);
    const std::string_view after_cell = cell(after, row.after_row, column.after_column);
    // A cell exists when one side has both its row and its column; a row found only after crossed
    // with a column found only before is in neither table.
    const bool exists = (row.after_row != kAbsent && column.after_column != kAbsent) ||
                        (row.before_row != kAbsent && column.before_column != kAbsent);
    if (before_cell != after_cell) {
      // A change past those the section shows.
      out.append("<td class=\"later\" title=\"in the changes file\">\u22EF</td>");
    } else if (!exists) {
      out.append("<td class=\"none\" title=\"in neither table\"></td>");
    } else {
      report::append_plain_cell(out, after_cell);
    }
  };
  // Measured before this section is appended, but with its summary row already counted.
  const bool page_full = page_bytes() >= kReportPageBytes || page_cells_ >= kReportPageCells;
  const std::string in_changes_file = "in <code>" + html_text(changes_file_) + "</code>";
  report::append_grid_section(sections_, name, counts_text(counts, respelled_), grid, {"changes", in_changes_file, "fill this section"},
                              counts.cells, page_full,
                              "No cell changed: the rows and columns added or removed are empty.", kBudget,
                              page_bytes(), page_cells_);
}

std::string HtmlReport::page(size_t tables_changed, size_t tables_compared, size_t only_in_one,
                             const Counts& total) const {
  std::string page;
  // Room for the three accumulated parts plus 16 KiB for the markup around them; a longer page
  // would merely reallocate.
  page.reserve(page_bytes() + 16384);
  report::append_page_start(page, "Changes: " + before_dir_ + " \u2192 " + after_dir_, "txtrebuild-changes", "");
  page.append("<h1>Changes from <code>").append(html_text(before_dir_)).append("</code> to <code>");
  page.append(html_text(after_dir_)).append("</code></h1>\n");
  page.append("<p class=\"totals\">")
      .append(html_text(total_line(tables_changed, tables_compared, only_in_one, total, respelled_)));
  page.append("</p>\n<p>Every change is a line of <code>").append(html_text(changes_file_)).append("</code>.</p>\n");
  report::append_filter_box(page);

  if (respelled_) {
    report::append_nav(page, "Tables with changes",
                       {"cells changed", "rows changed", "rows added", "rows removed", "columns added",
                        "columns removed", "re-spelled"},
                       summary_, "Tables in one folder only", only_);
  } else {
    report::append_nav(page, "Tables with changes",
                       {"cells changed", "rows changed", "rows added", "rows removed", "columns added",
                        "columns removed"},
                       summary_, "Tables in one folder only", only_);
  }

  // The samples use the same class names that add_table gives to cells and rows, so a renamed
  // class has to change in both places.
  report::append_legend(
      page,
      {{"", "<span class=\"changed\"><del>5</del> \u2192 <ins>6</ins></span>",
        "changed cell: the value before, struck through, and the value after"},
       {"", "<span class=\"added\"><ins>new</ins></span>", "added: a cell of a row or column found only after"},
       {"", "<span class=\"removed\"><del>old</del></span>", "removed: a cell of a row or column found only before"},
       {"", "<span class=\"row-added\">row</span> <span class=\"row-removed\">row</span>",
        "a row or column found only after (+) or only before (\u2212)"}},
      {"unchanged cell of a shown row and column",
       "a cell in neither table (a row only after, a column only before, or the other way round)",
       "a change past those the section shows"});
  report::append_page_end(page, sections_);
  return page;
}

}  // namespace changes
