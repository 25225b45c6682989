/*
 * Turns a report into one HTML page. A single pass cuts the findings into runs of the same table;
 * each run adds a summary row and a section, collected in two strings until the page is put
 * together around them. The pass compares neighbours only, so the findings have to arrive grouped
 * by table: a table split into two runs would get two summary rows and two sections.
 */
#include "findings_page.h"

#include <array>

#include "html_page.h"

namespace check {

namespace {

// The value and the detail wrap in a narrow window (long values up to a width of their own).
constexpr std::string_view kStyle =
    ".grid tr.finding td.value{white-space:pre-wrap;overflow-wrap:anywhere;max-width:24em}\n"
    ".grid tr.finding td.detail{white-space:normal;min-width:16em;max-width:48em}\n"
    ".grid tr.finding td.kind{white-space:nowrap;font-weight:bold}\n";

// Report text goes through the renderer's text or attribute helper, depending on where it stands;
// the line number and the kind's word are appended as they are.
void append_row(std::string& rows, const Finding& finding) {
  rows.append("<tr class=\"finding\" data-table=\"");
  report::append_html_attribute(rows, finding.table);
  rows.append("\" data-line=\"").append(std::to_string(finding.line)).append("\" data-column=\"");
  report::append_html_attribute(rows, finding.column);
  rows.append("\" data-finding=\"").append(kind_word(finding.kind)).append("\" data-row=\"");
  report::append_html_attribute(rows, finding.row);
  rows.append("\"><td class=\"n\">").append(std::to_string(finding.line)).append("</td><td>");
  report::append_html_text(rows, finding.row);
  rows.append("</td><td>");
  report::append_html_text(rows, finding.column);
  rows.append("</td><td class=\"value\">");
  // A missing column and a row's shape have no cell to show.
  const bool has_cell = finding.kind != Kind::missing_column && finding.kind != Kind::unknown_column &&
                        finding.kind != Kind::row_shape;
  // Without a cell to show, the td is still written but stays empty, so that kind and detail
  // remain under their headings.
  if (has_cell) report::append_html_text(rows, finding.value, true);
  rows.append("</td><td class=\"kind\">").append(kind_word(finding.kind)).append("</td><td class=\"detail\">");
  report::append_html_text(rows, finding.detail);
  rows.append("</td></tr>\n");
}

}  // namespace

std::string findings_page(std::string_view folder, std::string_view findings_file, std::string_view total_line,
                          const Report& report) {
  std::string summary;
  std::string sections;
  const std::vector<Finding>& findings = report.findings;
  // The loop head has no step: i moves to end at the bottom. The inner loop first compares finding
  // i with itself, so end advances by at least one.
  for (size_t i = 0; i < findings.size();) {
    size_t end = i;
    std::array<size_t, kKinds> counts{};
    while (end < findings.size() && findings[end].table == findings[i].table) {
      ++counts[static_cast<size_t>(findings[end].kind)];
      ++end;
    }
    const std::string& table = findings[i].table;
    // The counts stand in the order of Kind, and the headings passed to append_summary follow that
    // order after the total. A new kind has to be added in both places, and kKinds raised.
    report::append_summary_row(summary, table,
                               {end - i, counts[0], counts[1], counts[2], counts[3], counts[4], counts[5], counts[6],
                                counts[7], counts[8]});
    report::append_section_start(sections, table);
    std::string rows;
    // With 2500 findings in a table, 2000 rows are written and the line after the list speaks of
    // 500 more; the summary counts still cover all 2500.
    const size_t shown = std::min(end - i, kFindingsShown);
    for (size_t k = i; k < i + shown; ++k) append_row(rows, findings[k]);
    report::append_list_table(sections, "findings", {"line", "row", "column", "value", "finding", "detail"}, rows,
                              true);
    if (shown < end - i) {
      sections.append("<p class=\"more\">");
      report::append_html_text(sections, std::to_string(end - i - shown) + " more findings of this table are in " +
                                             std::string(findings_file) + ".");
      sections.append("</p>\n");
    }
    sections.append(report::kSectionEnd);
    i = end;
  }

  std::string page;
  // Room for the two collected parts and some more for the rest; the string still grows if that is
  // not enough.
  page.reserve(summary.size() + sections.size() + 16384);
  report::append_page_start(page, "Findings: " + std::string(folder), "txtrebuild-check", kStyle);
  page.append("<h1>Findings in <code>").append(report::html_text(folder)).append("</code></h1>\n");
  page.append("<p class=\"totals\">").append(report::html_text(total_line)).append("</p>\n");
  for (const std::string& note : report.notes) {
    page.append("<p class=\"note\">").append(report::html_text(note)).append("</p>\n");
  }
  page.append("<p>Every finding is a line of <code>").append(report::html_text(findings_file));
  page.append("</code>; the line numbers are those of the table files (the header is line 1).</p>\n");
  report::append_filter_box(page);
  page.append("<nav>\n");
  report::append_summary(page, "Tables with findings",
                         {"findings", "unknown code", "unknown string key", "number", "too long", "formula",
                          "duplicate code", "missing column", "unknown column", "row shape"},
                         summary);
  page.append("</nav>\n");
  report::append_legend(page, {report::kLegendMarks, report::kLegendWindows1252});
  report::append_page_end(page, sections);
  return page;
}

}  // namespace check
