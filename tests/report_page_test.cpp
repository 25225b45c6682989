// The pages' renderer (tools/report) used as a page other than the changes and merge pages would
// use it: plain tables of rows in sections, with the summary and the filter box, as written and
// as headless Chromium builds them.
#include <gtest/gtest.h>

#include "html_page.h"
#include "support/fixture.h"
#include "support/pages.h"

namespace {

// Two tables of findings: rows of a plain table each, filtered by their data-row.
std::string findings_page() {
  // The summary rows and the sections are built in the same loop but kept apart, because the page
  // needs them in different places: rows goes into the navigation block, sections after it at the
  // end.
  std::string rows;
  std::string sections;
  const struct {
    const char* table;
    std::vector<std::pair<std::string, std::string>> findings;  // row, value
  } tables[] = {{"armor.txt", {{"r1", "Studded Leather "}, {"r2", "a<b"}}}, {"weapons.txt", {{"r3", "x"}}}};
  for (const auto& table : tables) {
    // The one number given here fills the one count column named in the navigation block:
    // armor.txt has two findings, so its row ends in a cell holding 2.
    report::append_summary_row(rows, table.table, {table.findings.size()});
    report::append_section_start(sections, table.table);
    std::string lines;
    for (const auto& [row, value] : table.findings) {
      // The row name goes into data-row for the filter and into a cell for the reader. The true
      // passed with the value has its trailing space shown: "Studded Leather " comes out as the
      // words and a marked middle dot.
      lines += "<tr class=\"finding\" data-row=\"" + report::html_attribute(row) + "\"><td>" + report::html_text(row) +
               "</td><td>" + report::html_text(value, true) + "</td></tr>\n";
    }
    report::append_list_table(sections, "findings", {"row", "value"}, lines, true);
    sections += report::kSectionEnd;
  }
  std::string page;
  // The title is passed raw, with its angle brackets, so the test can see that the renderer
  // escapes it.
  report::append_page_start(page, "Findings: <txt>", "a-test", ".finding td{color:#000}\n");
  page += "<h1>Findings</h1>\n";
  report::append_filter_box(page);
  // The empty last argument stands for no unread tables; the block still gets that heading, with
  // "None." under it.
  report::append_nav(page, "Tables with findings", {"findings"}, rows, "Tables not read", "");
  report::append_legend(page, {report::kLegendMarks, report::kLegendWindows1252});
  report::append_page_end(page, sections);
  return page;
}

TEST(ReportPage, PlainTablesOfRowsInSections) {
  const std::string page = findings_page();
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n")) << page.substr(0, 100);
  EXPECT_NE(page.find("<title>Findings: &lt;txt&gt;</title>"), std::string::npos);
  EXPECT_NE(page.find(".finding td{color:#000}\n"), std::string::npos);
  EXPECT_NE(page.find("<tr><td><a href=\"#armor.txt\">armor.txt</a></td><td class=\"n\">2</td></tr>"),
            std::string::npos);
  EXPECT_NE(page.find("<h2>Tables not read</h2>\n<p>None.</p>\n</nav>\n"), std::string::npos);
  EXPECT_NE(page.find("<section id=\"armor.txt\">\n<h2><a href=\"#armor.txt\">armor.txt</a></h2>\n"
                      "<div class=\"grid\" tabindex=\"0\"><table class=\"findings\">\n<thead><tr><th>row</th>"
                      "<th>value</th></tr></thead>\n<tbody>\n<tr class=\"finding\" data-row=\"r1\"><td>r1</td><td>"
                      "Studded Leather<span class=\"m\" title=\"space\">\u00B7</span></td></tr>\n"),
            std::string::npos)
      << page;
  // One section for each table, so a section left unclosed or nested wrongly can show up here even
  // when the text searches pass.
  EXPECT_EQ(pages::sections_of(page, {}).size(), 2U);
}

TEST(ReportPageBrowser, TheFilterReachesTheRowsOfPlainTables) {
  const std::string chromium = pages::find_chromium();
  if (chromium.empty()) GTEST_SKIP() << "no chromium found (on PATH or TXTREBUILD_CHROMIUM): browser tests skipped";
  fixture::TempDir root;
  fixture::write_file(root / "page.html", findings_page());
  // The filter comes in through the page's address, in capitals, while the row is r2, so a match
  // also shows that case is ignored.
  const pages::Browsed browsed = pages::browse(chromium, root.path(), pages::file_url(root / "page.html") + "?filter=R2");
  // This goes first because the hidden attributes checked below are set by the page's script; the
  // page as written has none.
  pages::expect_script_ran(browsed);
  EXPECT_NE(browsed.dom.find("<tr class=\"finding\" data-row=\"r1\" hidden=\"\">"), std::string::npos) << browsed.dom;
  EXPECT_NE(browsed.dom.find("<tr class=\"finding\" data-row=\"r2\"><td>"), std::string::npos);
  // The only row of weapons.txt is r3, which the filter does not match, so the whole section must
  // go and not just its row.
  EXPECT_NE(browsed.dom.find("<section id=\"weapons.txt\" hidden=\"\">"), std::string::npos);
  EXPECT_NE(browsed.dom.find("<tr hidden=\"\"><td><a href=\"#weapons.txt\">"), std::string::npos)
      << "the summary row goes with its section";
}

}  // namespace
