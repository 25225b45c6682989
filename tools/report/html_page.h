// The pages of the companion programs (txtrebuild-changes --html, txtrebuild-merge --html and
// any later one) come from this one renderer: one self-contained HTML5 file in UTF-8, its style
// and script inline, nothing loaded from elsewhere, the same bytes for the same input.
//
// What it gives a page:
// - text: append_html_text / append_html_attribute write cell bytes as page text (with the marks
//   for control bytes, end spaces, empty values and bytes that are not UTF-8) or as an attribute
//   value; section_link makes the "#..." link to a section;
// - the frame: append_page_start (doctype, head with the shared style plus the page's own, the
//   opening of <body> and <header>), then the page's own heading and paragraphs, then
//   append_filter_box (closes the header), then the page's nav (append_nav) and legend, then
//   append_page_end (the sections inside <main>, and the filter script);
// - the parts: append_summary (a heading and a table of one row per section, each linking to its
//   section), append_list_table (any plain table of rows; `filtered` puts it where the filter box
//   reaches its rows), append_legend, append_section_start (`<section id="NAME">` and its
//   heading; a section ends with kSectionEnd);
// - the grid (append_grids): rows and columns of a table with some cells marked, split into
//   grids of consecutive rows that each show only the columns their own marked cells are in,
//   rows and columns left out marked on the next one shown (`⋯ 12 rows`), header row and row
//   names sticky, a wide grid scrolling in its section.
//
// The filter script (a box that needs JavaScript; without it everything is shown; also
// `page.html?filter=TEXT`) keeps, in any case, the sections (`main > section`) whose id holds the
// text, and inside others the rows (`div.grid tbody > tr`) whose data-row holds it; a header cell
// `thead th[data-column]` whose data-column holds it shows its whole section, marked. The rows of
// the table of class "summary" are hidden along with the sections, the i-th row with the i-th
// section: a page gives every section a summary row, in the same order. Every body row of a grid
// box (append_grids, append_list_table with `filtered`) has a data-row: the text the filter
// matches (the script reads it from each such row).
//
// A page of findings, say, is made so:
//
//     std::string rows, sections, page;
//     for each table:  append_summary_row(rows, table, {errors, warnings});
//                      append_section_start(sections, table);
//                      sections += "<p>...</p>\n";  // the table's counts
//                      append_list_table(sections, "findings", {"line", "row", "column", "value", "detail"},
//                                        finding_rows, true);  // "<tr class=\"finding\" data-row=\"...\" ...>"
//                      sections += kSectionEnd;
//     append_page_start(page, "Check: txt", "txtrebuild-check", ".finding td.value{...}\n");
//     page += "<h1>...</h1>\n<p class=\"totals\">...</p>\n";
//     append_filter_box(page);
//     append_nav(page, "Tables with findings", {"errors", "warnings"}, rows, "Tables not checked", items);
//     append_legend(page, {{"", "<span class=\"error\">x</span>", "an error"}, kLegendMarks, kLegendWindows1252});
//     append_page_end(page, sections);
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace report {

// A cell's text is cut after about this many bytes of markup ("… N more bytes").
inline constexpr size_t kCellBytes = 600;

// Cell bytes as page text: valid UTF-8 as it is, every other byte as its Windows-1252 character
// (marked as such), control characters and spaces or no-break spaces at either end as visible
// marks, an empty text as the empty mark (when `mark_empty`). After about `limit` bytes of markup
// the rest is cut and counted.
void append_html_text(std::string& out, std::string_view bytes, bool mark_empty = false, size_t limit = kCellBytes);
// Cell bytes as an attribute value (without the quotes): the characters as above, exactly, escaped.
void append_html_attribute(std::string& out, std::string_view bytes);
// The same as new strings.
std::string html_text(std::string_view bytes, bool mark_empty = false);
std::string html_attribute(std::string_view bytes);
// The link ("#" and the percent-encoded characters) to the section of that name.
std::string section_link(std::string_view name);
// Whether a text is long enough to wrap in a box of its own (class "long") rather than stay on
// one line.
bool long_text(std::string_view text);

// Opens the page: everything up to and including "<header>\n". `title` is plain text (escaped
// here), `generator` the program's name, `style` the page's own CSS rules (its cell classes),
// added to the shared ones.
void append_page_start(std::string& out, std::string_view title, std::string_view generator, std::string_view style);
// The filter box (hidden until the script shows it), then "</header>\n".
void append_filter_box(std::string& out);
// The sections (as appended by append_section_start ... kSectionEnd) inside <main>, the script,
// and the end of the page.
void append_page_end(std::string& out, std::string_view sections);

// A plain table, its heading cells given as HTML and its rows as finished "<tr>...</tr>\n" lines.
// `table_class` may be empty. Filtered: in a grid box (the filter reaches its rows by their
// data-row; sticky header, scrolling); otherwise in a box that scrolls sideways when wide.
void append_list_table(std::string& out, std::string_view table_class, std::initializer_list<std::string_view> headings,
                       std::string_view rows, bool filtered = false);
// One row of the summary: the section's name linking to it, then the numbers.
void append_summary_row(std::string& rows, std::string_view name, std::initializer_list<size_t> numbers);
// A heading (HTML) and the summary table of the rows made by append_summary_row ("None." when
// there are none); `headings` are the columns' heading cells after the first ("table").
void append_summary(std::string& out, std::string_view heading, std::initializer_list<std::string_view> headings,
                    std::string_view rows);

// The page's nav: the summary (as append_summary), then a heading (HTML) and a list of items
// (finished "<li>...</li>\n" lines; "None." when there are none), e.g. the tables left out.
void append_nav(std::string& out, std::string_view summary_heading, std::initializer_list<std::string_view> headings,
                std::string_view summary_rows, std::string_view list_heading, std::string_view items);

// A row of the legend: a sample (HTML) in a cell of class `cell_class` (may be empty) and what it
// means (HTML).
struct LegendEntry {
  std::string_view cell_class;
  std::string_view sample;
  std::string_view meaning;
};
// The rows that tell what the text marks are, for any page.
extern const LegendEntry kLegendMarks;        // spaces at either end, control bytes, empty values
extern const LegendEntry kLegendWindows1252;  // bytes that are not UTF-8
void append_legend(std::string& out, std::initializer_list<LegendEntry> entries);
// The legend of a page with grids: the page's own entries (its kinds of marked cells), then what
// every such page has: a plain cell, rows or columns left out, a cell in neither table, a marked
// cell past those shown (the meanings of those three as the page says them), and the text marks.
struct GridLegend {
  std::string_view plain;
  std::string_view none;
  std::string_view later;
};
void append_legend(std::string& out, std::initializer_list<LegendEntry> kinds, const GridLegend& cells);

// "<section id=\"NAME\">" and its heading, linking to itself; the page writes what follows, then
// kSectionEnd.
void append_section_start(std::string& out, std::string_view name);
inline constexpr std::string_view kSectionEnd = "</section>\n";

// ---- Grids.

// What grids of one page may take, so that a page stays small and opens in seconds: a section
// stops once it passes `section_bytes`, and once the page (with the section) passes `page_bytes`
// or `page_cells` grid cells.
struct Budget {
  size_t section_bytes;
  size_t page_bytes;
  size_t page_cells;
};

// A column shown in a grid: its place among the table's columns (`order`, counting from 0; the
// gaps are the columns left out), its header text, and the class of its header cell ("" or e.g.
// "column-added").
struct GridColumn {
  size_t order;
  std::string_view header;
  std::string_view mark;
};
// A row with marked cells, likewise; its marked cells are cells[first_cell] up to the next row's.
struct GridRow {
  std::string name;
  size_t order;
  std::string_view mark;
  size_t first_cell;
};
// A marked cell: its column (an index into Grid::columns) and its class.
struct GridCell {
  size_t column;
  std::string_view kind;
};
struct Grid {
  std::vector<GridColumn> columns;  // every column with a marked cell, by order
  std::vector<GridRow> rows;        // by order
  std::vector<GridCell> cells;      // row by row, each row's by column
  size_t total_rows = 0;            // the table's rows and columns (for the gaps after the last)
  size_t total_columns = 0;
  bool all_cells = true;  // the cells are all the table has: rows after the last are marked below
  // Writes what a marked cell shows (inside its td): cells[cell] of rows[row].
  std::function<void(std::string& out, size_t row, size_t cell)> marked;
  // Writes the whole td of a cell that is not marked: rows[row], columns[column].
  std::function<void(std::string& out, size_t row, size_t column)> unmarked;
};

// How much of a grid went onto the page.
struct GridShown {
  size_t cells = 0;  // marked cells shown
  bool cut = false;  // the budget ran out before the end
};

// The td of a cell a grid shows without a mark: its text (in a box of its own when long).
void append_plain_cell(std::string& out, std::string_view text);

// Appends the grids of `grid` to `section` (a marked cell is a td of its class with data-row and
// data-column): consecutive rows share a grid while its cells stay within 6 per marked cell (or
// 48 in all). `page_bytes` is what the page holds besides `section`; `page_cells` counts the grid
// cells of the page, and grows by those appended.
GridShown append_grids(std::string& section, const Grid& grid, const Budget& budget, size_t page_bytes,
                       size_t& page_cells);

// The note of a section that leaves marked cells out, <p class="more" data-more="N"> with N the
// number left out: when the page had no room for its grids "The page is full: the N WHAT of this
// table are WHERE.", else "The first S WHAT are shown; N more are WHERE." (with CUT for "are
// shown" when the budget cut the grids). Nothing when every marked cell is shown.
struct LeftOut {
  std::string_view what;   // "changes"
  std::string_view where;  // HTML: "in <code>changes.txt</code>"
  std::string_view cut;    // "fill this section"
};
void append_left_out(std::string& out, const LeftOut& note, size_t total, size_t shown, bool page_full, bool cut);

// One table's section on a page with grids, appended to `sections`: its heading and `counts` (a
// paragraph, HTML); then, when `page_full`, only the note that leaves all `total` marked cells of
// the table out; when the grid has no rows, `empty` (a paragraph, HTML); else the grids
// (append_grids; `page_bytes` is what the page holds besides the section) and the note for the
// marked cells they leave out.
GridShown append_grid_section(std::string& sections, std::string_view name, std::string_view counts, const Grid& grid,
                              const LeftOut& note, size_t total, bool page_full, std::string_view empty,
                              const Budget& budget, size_t page_bytes, size_t& page_cells);

}  // namespace report
