/*
 * Renders what a merge did to each table as one HTML page. Marks reach keep() through visitor_ in
 * the page's order and gather in rows_ and marks_ up to a cap; add_table() then turns them into a
 * summary row and a grid section and clears them. So a table's marks must all arrive, and its
 * add_table() call follow, before the next table's marks start. add_whole() lists the tables that
 * came from one side. page() joins the stored pieces and changes none of them, so it is called
 * last.
 */
#include "merge_report.h"

#include <algorithm>
#include <cstdint>

#include "html_page.h"

namespace merge {

namespace {

using report::html_text;
using table_text::kNone;

std::string number(size_t value) { return std::to_string(value); }

// The page's own cell classes, beside the renderer's.
constexpr std::string_view kStyle = R"(.mine{background:#d0ebff}
.theirs{background:#e5dbff}
.conflict{background:#ffd8a8;outline:2px solid #e8590c;outline-offset:-2px}
.settled{background:#ebfbee}
.mine::before,.theirs::before,.conflict::before,.settled::before,.row-back::before,.column-back::before{font-weight:bold;margin-right:.3em}
.mine::before{content:"M";color:#1864ab}
.theirs::before{content:"T";color:#5f3dc4}
.conflict::before{content:"!";color:#d9480f}
.settled::before{content:"\2713";color:#2b8a3e}
.row-back::before,.column-back::before{content:"\21A9";color:#2b8a3e}
.k{color:#495057;font-style:italic;font-size:.85em;margin-right:.3em}
)";


// Gives the CSS class of a marked cell. There is no default case, so a compiler that checks enum
// switches can point out a kind added later.
std::string_view kind_class(MarkKind kind) {
  switch (kind) {
    case MarkKind::kMine: return "mine";
    case MarkKind::kTheirs: return "theirs";
    case MarkKind::kConflict: return "conflict";
    case MarkKind::kSettled: return "settled";
    case MarkKind::kRemoved: break;
  }
  return "removed";
}

// The order of the tests matters: a row or column BASE lacks counts as added before anything else
// is asked, and "back" is reached only for one that BASE has and the result holds. One that simply
// stayed gets the empty string. `row` only chooses between the two sets of names.
std::string_view place_mark(const Place& place, bool row) {
  if (place.base == kNone) return row ? "row-added" : "column-added";
  if (!place.in_result) return row ? "row-removed" : "column-removed";
  if (place.back) return row ? "row-back" : "column-back";
  return "";
}

// A text in a box of its own when long.
void append_value(std::string& out, std::string_view tag, std::string_view text) {
  // The tag goes out unescaped, here and in the closing tag, so callers pass fixed element names;
  // only the text is escaped.
  out.append("<").append(tag).append(report::long_text(text) ? " class=\"long\">" : ">");
  report::append_html_text(out, text, true);
  out.append("</").append(tag).append(">");
}

// The three versions of a conflicting cell, one a line: a side that lacks the cell (it removed
// the row or column) says so; BASE's missing cell is the empty text. `kept` (1 mine, 2 theirs, -1 none) is the one the result holds
// while the conflict is open.
void append_versions(std::string& out, const std::string_view (&texts)[3], const bool (&has)[3], int kept) {
  static constexpr std::string_view kNames[3] = {"base", "mine", "theirs"};
  for (int v = 0; v < 3; ++v) {
    if (v != 0) out.append("<br>");
    out.append("<span class=\"k\">").append(kNames[v]).append("</span>");
    // For example, with has = {true, true, false} and kept = 2, BASE and MINE show their texts in
    // plain spans and THEIRS shows "removed" underlined, because the open conflict leaves the cell
    // removed.
    if (!has[v] && v != 0) {
      out.append(v == kept ? "<ins>removed</ins>" : "<span class=\"k\">removed</span>");
    } else {
      append_value(out, v == kept ? "ins" : "span", texts[v]);
    }
  }
}

}  // namespace

// `tables` must count the merged tables and those taken whole, as add_table() and add_whole() both
// count it down. The visitor captures `this`, so a copied or moved report would hold a visitor
// that still feeds the first object.
MergeReport::MergeReport(std::string_view base_dir, std::string_view mine_dir, std::string_view theirs_dir,
                         std::string_view out_dir, std::string_view conflicts_file, size_t tables, bool respelled)
    : base_dir_(base_dir), mine_dir_(mine_dir), theirs_dir_(theirs_dir), out_dir_(out_dir),
      conflicts_file_(conflicts_file), respelled_(respelled), visitor_([this](const Mark& mark) { keep(mark); }), tables_left_(tables) {}

// The page size up to which grids may grow now: the whole allowance less a fixed share for each
// table still to come. The comparison keeps the unsigned subtraction from wrapping when the shares
// alone use up the allowance; the budget is then 0.
size_t MergeReport::grid_budget() const {
  const size_t reserve = tables_left_ * kReportBytesPerTable;
  return reserve < kReportPageBytes ? kReportPageBytes - reserve : 0;
}

// Counts each mark before looking at the cap, so the totals stay right for marks that are not
// kept.
void MergeReport::keep(const Mark& mark) {
  ++marked_;
  removed_ += mark.kind == MarkKind::kRemoved;
  if (marks_.size() >= kReportCellsShown) {
    // Past those shown: a cell of the last row shown is marked as such.
    if (!rows_.empty() && rows_.back().place.order == mark.row.order) later_.push_back(mark.column.order);
    return;
  }
  // Marks come row by row, so comparing with the last row kept is enough to notice a new one. The
  // row stores marks_.size() before its mark is pushed, which is the index of its first mark, and
  // no row is kept without a mark.
  if (rows_.empty() || rows_.back().place.order != mark.row.order) {
    rows_.push_back({std::string(mark.row_name), mark.row, marks_.size()});
  }
  marks_.push_back({mark.column, mark.header, mark.kind, mark.base, mark.mine, mark.theirs, mark.result, mark.take,
                    mark.row.in_result && mark.column.in_result});
}

void MergeReport::add_whole(std::string_view name, bool from_mine) {
  // The test keeps the count from wrapping to a huge value if more tables come than were
  // announced.
  if (tables_left_ > 0) --tables_left_;
  whole_.append("<li>").append(html_text(name)).append(from_mine ? ": from mine only" : ": from theirs only");
  whole_.append("</li>\n");
}

void MergeReport::add_table(std::string_view name, const Table& base, const Table& mine, const Table& theirs,
                            const Counts& counts) {
  // Empties the per-table state on every way out, the early return included, so no mark leaks into
  // the next table. It is declared before the grid and its callbacks, so it runs after they are
  // gone.
  struct Forget {
    MergeReport& report;
    ~Forget() {
      report.rows_.clear();
      report.marks_.clear();
      report.later_.clear();
      report.marked_ = 0;
      report.removed_ = 0;
    }
  } forget{*this};
  // Counted down before the budget is taken, so the reserve covers only the tables after this one:
  // with 3 left on entry, 2 shares are held back.
  if (tables_left_ > 0) --tables_left_;
  // any() does not look at the re-spelled count, so a table where cells were only re-spelled gets
  // neither a summary row nor a section.
  if (!counts.any() && marked_ == 0) return;
  cells_removed_ += removed_;

  // The numbers must match, in count and order, the headings page() gives under the same flag:
  // nine with re-spelled cells, eight without.
  if (respelled_) {
    report::append_summary_row(summary_, name,
                               {counts.from_mine, counts.from_theirs, counts.rows_added, counts.rows_removed,
                                counts.columns_added, counts.columns_removed, counts.conflicts - counts.settled,
                                counts.settled, counts.respelled});
  } else {
    report::append_summary_row(summary_, name,
                               {counts.from_mine, counts.from_theirs, counts.rows_added, counts.rows_removed,
                                counts.columns_added, counts.columns_removed, counts.conflicts - counts.settled,
                                counts.settled});
  }
  // The line is made for an empty name and its first two characters are dropped; substr throws if
  // the line is shorter than that. The re-spelled count is left out of the call because it is
  // added below.
  std::string counts_paragraph = html_text(merged_line("", counts).substr(2));
  counts_paragraph.append(" (open ").append(number(counts.conflicts - counts.settled)).append(", settled ");
  counts_paragraph.append(number(counts.settled)).append(")");
  if (respelled_) counts_paragraph.append("; re-spelled ").append(number(counts.respelled));
  counts_paragraph.append("; cells removed ").append(number(removed_));
  const size_t budget = grid_budget();
  // Once set, this stays set for the later tables too.
  full_ = full_ || page_bytes() >= budget;

  // The columns with a marked cell, in the page's order.
  std::vector<const KeptMark*> by_column;
  by_column.reserve(marks_.size());
  for (const KeptMark& mark : marks_) by_column.push_back(&mark);
  // Sorting pointers leaves marks_ in row order, which the cells below rely on. Marks in columns
  // of order 4, 1, 4 sort to 1, 4, 4 and give two grid columns, so column_index(4) is 1.
  std::stable_sort(by_column.begin(), by_column.end(),
                   [](const KeptMark* a, const KeptMark* b) { return a->column.order < b->column.order; });
  report::Grid grid;
  std::vector<Place> columns;
  for (const KeptMark* mark : by_column) {
    if (!columns.empty() && columns.back().order == mark->column.order) continue;
    columns.push_back(mark->column);
    grid.columns.push_back({mark->column.order, mark->header, place_mark(mark->column, false)});
  }
  // Maps a column's page order to its index in the grid. The search always lands on an exact
  // match, since every kept mark put its column in the list.
  const auto column_index = [&](size_t order) {
    return static_cast<size_t>(
        std::lower_bound(columns.begin(), columns.end(), order, [](const Place& c, size_t o) { return c.order < o; }) -
        columns.begin());
  };
  for (const KeptRow& row : rows_) grid.rows.push_back({row.name, row.place.order, place_mark(row.place, true), row.first_mark});
  // Pushed in the order of marks_, so a cell's index in the grid is also its mark's index, which
  // `marked` uses as k.
  for (const KeptMark& mark : marks_) grid.cells.push_back({column_index(mark.column.order), kind_class(mark.kind)});
  // The page's order runs over the result's rows and then the removed ones, so the total is their
  // sum; the same goes for columns.
  grid.total_rows = counts.rows + counts.rows_removed;
  grid.total_columns = counts.columns + counts.columns_removed;
  // False when the cap in keep() turned marks away.
  grid.all_cells = marks_.size() == marked_;
  // Writes the content of a marked cell. It refers to locals and to the kept marks, so it is
  // usable only during this call.
  grid.marked = [&](std::string& out, size_t r, size_t k) {
    const KeptMark& mark = marks_[k];
    const Place& row = rows_[r].place;
    // A version has the cell only when it has both the row and the column.
    const bool has[3] = {row.base != kNone && mark.column.base != kNone, row.mine != kNone && mark.column.mine != kNone,
                         row.theirs != kNone && mark.column.theirs != kNone};
    const std::string_view texts[3] = {mark.base, mark.mine, mark.theirs};
    switch (mark.kind) {
      case MarkKind::kMine:
      case MarkKind::kTheirs:
        // A cell in an added row or column has no old text to strike through, so only the new one
        // is shown.
        if (has[0]) {
          append_value(out, "del", mark.base);
          out.append(" \u2192 ");
        }
        append_value(out, "ins", mark.result);
        break;
      case MarkKind::kRemoved: append_value(out, "del", mark.base); break;
      case MarkKind::kConflict: {
        int kept = 1;
        // In a removed row or column the result sides with the removal: if MINE has the cell,
        // THEIRS removed it and is the one kept. In one brought back, the result holds the text of
        // the side that still has it. Otherwise MINE's stays.
        if (!mark.in_result) kept = has[1] ? 2 : 1;
        else if (row.back || mark.column.back) kept = has[1] ? 1 : 2;
        append_versions(out, texts, has, kept);
        break;
      }
      case MarkKind::kSettled:
        // No version is underlined here; the outcome follows on a line of its own, as the text
        // applied or as the removal that was chosen.
        append_versions(out, texts, has, -1);
        out.append("<br><span class=\"k\">take ").append(take_word(mark.take)).append("</span>");
        if (mark.in_result) {
          append_value(out, "ins", mark.result);
        } else {
          out.append("<ins>stays removed</ins>");
        }
        break;
    }
  };
  grid.unmarked = [&](std::string& out, size_t r, size_t c) {
    const Place& row = rows_[r].place;
    const Place& column = columns[c];
    // Only the last row shown can have marks past the cap. Its plain text would wrongly suggest an
    // unchanged cell, so a placeholder stands there.
    if (r + 1 == rows_.size() && std::find(later_.begin(), later_.end(), column.order) != later_.end()) {
      out.append("<td class=\"later\" title=\"not shown\">\u22EF</td>");
      return;
    }
    std::string_view text;
    if (row.in_result && column.in_result) {
      // Not marked: the versions that have the cell agree.
      if (row.mine != kNone && column.mine != kNone) text = mine.cell(row.mine, column.mine);
      else if (row.theirs != kNone && column.theirs != kNone) text = theirs.cell(row.theirs, column.theirs);
      else text = base.cell(row.base, column.base);
    } else if (row.base != kNone && column.base != kNone) {
      text = base.cell(row.base, column.base);
    } else {
      // Reached, for example, where a row one side added crosses a column that was removed: BASE
      // lacks the row and the result lacks the column.
      out.append("<td class=\"none\" title=\"in neither the result nor the base\"></td>");
      return;
    }
    report::append_plain_cell(out, text);
  };
  // Renders at once, while the callbacks and the kept marks still exist.
  const report::GridShown shown = report::append_grid_section(
      sections_, name, counts_paragraph, grid, {"marked cells", "not shown", "fill the page"}, marked_, full_,
      "No cell is marked: the rows and columns added or removed are empty.", {SIZE_MAX, budget, SIZE_MAX},
      page_bytes(), page_cells_);
  full_ = full_ || shown.cut;  // the sections after one the page cut give their counts alone
}

std::string MergeReport::page(size_t tables_merged, size_t tables_whole, const Counts& total, size_t stale,
                              bool settling) const {
  std::string page;
  // Room for the stored sections plus the page's fixed parts, to avoid repeated regrowth; the
  // string can still grow past it.
  page.reserve(page_bytes() + 16384);
  report::append_page_start(page, "Merge: " + mine_dir_ + " and " + theirs_dir_ + " on " + base_dir_ + " \u2192 " +
                                      out_dir_,
                            "txtrebuild-merge", kStyle);
  page.append("<h1>Merge of <code>").append(html_text(mine_dir_)).append("</code> and <code>");
  page.append(html_text(theirs_dir_)).append("</code> on <code>").append(html_text(base_dir_));
  page.append("</code> into <code>").append(html_text(out_dir_)).append("</code></h1>\n");
  page.append("<p class=\"totals\">")
      .append(html_text(total_line(tables_merged, tables_whole, total, respelled_)))
      .append("</p>\n");
  page.append("<p>Conflicts open ").append(number(total.conflicts - total.settled)).append(", settled ");
  page.append(number(total.settled));
  // Stale decisions are mentioned only when decisions were in use for this merge.
  if (settling) page.append(", stale decisions ").append(number(stale));
  page.append("; cells removed ").append(number(cells_removed_)).append(". Every conflict is a line of <code>");
  page.append(html_text(conflicts_file_)).append("</code>.</p>\n");
  report::append_filter_box(page);

  // These headings label the numbers add_table() stored in summary_, so both places must change
  // together.
  if (respelled_) {
    report::append_nav(page, "Merged tables",
                       {"from mine", "from theirs", "rows added", "rows removed", "columns added", "columns removed",
                        "conflicts open", "conflicts settled", "re-spelled"},
                       summary_, "Tables from one side only", whole_);
  } else {
    report::append_nav(page, "Merged tables",
                       {"from mine", "from theirs", "rows added", "rows removed", "columns added", "columns removed",
                        "conflicts open", "conflicts settled"},
                       summary_, "Tables from one side only", whole_);
  }

  // The samples are written by hand with the class names that kind_class() and place_mark() return
  // and kStyle colours, so renaming a class means changing it here as well.
  report::append_legend(
      page,
      {{"", "<span class=\"mine\"><del>5</del> \u2192 <ins>6</ins></span>",
        "M: the result took mine's change (also where both changed the cell alike): base, struck through, and mine"},
       {"", "<span class=\"theirs\"><del>5</del> \u2192 <ins>7</ins></span>", "T: the result took theirs's change"},
       {"", "<span class=\"conflict\"><span class=\"k\">base</span><span>5</span> <span class=\"k\">mine</span>"
            "<ins>6</ins> <span class=\"k\">theirs</span><span>7</span></span>",
        "!: an open conflict: the three versions, the one the result keeps underlined"},
       {"", "<span class=\"settled\"><span class=\"k\">take theirs</span><ins>7</ins></span>",
        "\u2713: a conflict settled by a decision: the three versions and the text chosen"},
       {"", "<span class=\"removed\"><del>old</del></span>",
        "\u2212: a cell of base with text, in a row or column the result lacks"},
       {"", "<span class=\"row-added\">row</span> <span class=\"row-removed\">row</span> "
            "<span class=\"row-back\">row</span>",
        "a row or column added (+), removed (\u2212) or brought back by a decision (\u21A9)"}},
      {"a cell of a shown row and column that took no change", "a cell in neither the result nor the base",
       "a marked cell past those the section shows"});
  report::append_page_end(page, sections_);
  return page;
}

}  // namespace merge
