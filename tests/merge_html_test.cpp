// txtrebuild-merge --html end to end: the built program's page on small folders (its marked
// cells and their classes, its limits, its refusals), and the page as headless Chromium builds it,
// checked against the merge's own counts.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>

#include "support/fixture.h"
#include "support/pages.h"

namespace fs = std::filesystem;

namespace {

using fixture::write_folder;
using pages::Marked;
using pages::Section;
using Rows = std::vector<std::vector<std::string>>;

const auto& lines = fixture::crlf_lines;

// Runs the built program with cwd as its working directory, so the relative names the tests pass
// (base, out, merge.html) are looked up in the test's own temporary folder. Each run gets --exact
// ahead of the test's arguments.
fixture::RunResult run_merge(const fs::path& cwd, const std::vector<std::string>& args) {
  return fixture::run_command({TXTREBUILD_MERGE_EXE, "--exact"}, cwd, args, "");
}

std::string table(const Rows& rows) { return fixture::table(rows); }

// The cell classes that make a cell count as marked when a page is taken apart. The class row-back
// of a returned row's name is not among them, so such a name adds nothing to a section's cells.
const std::set<std::string> kKinds = {"mine", "theirs", "conflict", "settled", "removed"};

std::map<std::string, Section> sections_of(const std::string& page) { return pages::sections_of(page, kKinds); }

// MINE removes column d, changes a cell, changes one as THEIRS does, conflicts with THEIRS on two
// (one in the column it removed) and adds a row; THEIRS changes a cell. In u.txt MINE removes a
// row THEIRS changed, and a decision brings it back.
void write_example(const fs::path& root) {
  // Three tables for three outcomes: t.txt and u.txt differ on both sides and get a section each.
  // w.txt is left out of THEIRS, so the page only lists it as coming from MINE.
  write_folder(root / "base", {{"t.txt", table({{"id", "a", "b", "c", "d"},
                                                {"r1", "1", "2", "3", "4"},
                                                {"r2", "5", "6", "7", "8"},
                                                {"r3", "9", "10", "11", "12"}})},
                               {"u.txt", table({{"id", "a"}, {"r1", "1"}, {"r2", "2"}})},
                               {"w.txt", table({{"id"}, {"x"}})}});
  // Here r2/b becomes 6x, the very text THEIRS gives it, so it is no conflict. Column d is missing
  // from every row, which makes THEIRS' 12t at r3/d a conflict with a removal.
  write_folder(root / "mine", {{"t.txt", table({{"id", "a", "b", "c"},
                                                {"r1", "1m", "2", "3"},
                                                {"r2", "5", "6x", "7"},
                                                {"r3", "9", "10", "11m"},
                                                {"r4", "x", "y", "z"}})},
                               {"u.txt", table({{"id", "a"}, {"r1", "1"}})},
                               {"w.txt", table({{"id"}, {"y"}})}});
  write_folder(root / "theirs", {{"t.txt", table({{"id", "a", "b", "c", "d"},
                                                  {"r1", "1", "2t", "3", "4"},
                                                  {"r2", "5", "6x", "7", "8"},
                                                  {"r3", "9", "10", "11t", "12t"}})},
                                 {"u.txt", table({{"id", "a"}, {"r1", "1"}, {"r2", "2t"}})}});
  // Two of the three conflicts are decided; r3/d is left out on purpose of the expected results,
  // which need one open conflict. The base, mine and theirs cells repeat the tables' texts, and
  // mine is empty for u.txt's r2 because the row is gone there.
  fixture::write_file(root / "dec.txt",
                      "table\trow\tcolumn\tbase\tmine\ttheirs\tnote\ttake\tvalue\r\n"
                      "t.txt\tr3\tc\t11\t11m\t11t\t\ttheirs\t\r\n"
                      "u.txt\tr2\ta\t2\t\t2t\tremoved in mine\ttheirs\t\r\n");
}

// In page order: row by row, then by column. The six "mine" cells are r1/a, r2/b (the change both
// sides made) and all four cells of the added r4, its name included. Column d counts as removed in
// r1 and r2 only, since r3/d is a conflict; these numbers return in the summary row and in "cells
// removed 2".
const std::vector<Marked> kExampleT = {
    {"mine", "r1", "a"},     {"theirs", "r1", "b"},   {"removed", "r1", "d"}, {"mine", "r2", "b"},
    {"removed", "r2", "d"},  {"settled", "r3", "c"},  {"conflict", "r3", "d"}, {"mine", "r4", "id"},
    {"mine", "r4", "a"},     {"mine", "r4", "b"},     {"mine", "r4", "c"}};

TEST(MergeHtml, EveryCellThatCameFromASideIsMarked) {
  fixture::TempDir root;
  write_example(root.path());
  // No name follows the output folder, so the conflicts go to conflicts.txt in the working
  // directory.
  const fixture::RunResult result =
      run_merge(root.path(), {"--html", "merge.html", "--settled", "dec.txt", "base", "mine", "theirs", "out"});
  // Status 1 means the merge was done but a conflict is still open, here r3/d. A merge with none
  // open gives 0, and a refused command 2.
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_TRUE(result.console.ends_with("conflicts written to conflicts.txt\r\nreport written to merge.html\r\n"))
      << result.console;
  const std::string page = fixture::read_file(root / "merge.html");
  EXPECT_TRUE(pages::valid_utf8(page));
  const std::map<std::string, Section> sections = sections_of(page);
  // Sections for t.txt and u.txt only; w.txt appears in a list further down instead.
  ASSERT_EQ(sections.size(), 2U);
  EXPECT_EQ(sections.at("t.txt").cells, kExampleT);
  EXPECT_EQ(sections.at("t.txt").more, 0U);
  // The row brought back: its conflict settled, its other cells plain, its name marked.
  const Section& u = sections.at("u.txt");
  EXPECT_EQ(u.cells, (std::vector<Marked>{{"settled", "r2", "a"}}));
  // The gap mark stands for the unchanged r1 that is left out above r2. The header cell must be
  // followed directly by the settled cell, so this also pins that nothing comes between them.
  EXPECT_NE(u.html.find("<tr data-row=\"r2\"><th class=\"rowname row-back\"><span class=\"gap\">\u22EF 1 row</span>r2"
                        "</th><td class=\"settled\""),
            std::string::npos)
      << u.html;
  // The summary row: from mine, from theirs, rows and columns added and removed, conflicts open
  // and settled; the table from one side only; the counts of the section.
  EXPECT_NE(page.find("<tr><td><a href=\"#t.txt\">t.txt</a></td><td class=\"n\">6</td><td class=\"n\">1</td>"
                      "<td class=\"n\">1</td><td class=\"n\">0</td><td class=\"n\">0</td><td class=\"n\">1</td>"
                      "<td class=\"n\">1</td><td class=\"n\">1</td></tr>"),
            std::string::npos);
  // THEIRS has no w.txt at all, so the table is named with the side it came from and gets no
  // summary row of counts to check.
  EXPECT_NE(page.find("<li>w.txt: from mine only</li>"), std::string::npos);
  EXPECT_NE(sections.at("t.txt").html.find("(open 1, settled 1); cells removed 2</p>"), std::string::npos);
  // An open conflict shows the three versions and the one kept; a settled one the chosen text; a
  // side that removed the column says so.
  const std::string& t = sections.at("t.txt").html;
  EXPECT_NE(t.find("<td class=\"settled\" data-row=\"r3\" data-column=\"c\"><span class=\"k\">base</span><span>11"
                   "</span><br><span class=\"k\">mine</span><span>11m</span><br><span class=\"k\">theirs</span>"
                   "<span>11t</span><br><span class=\"k\">take theirs</span><ins>11t</ins></td>"),
            std::string::npos)
      << t;
  EXPECT_NE(t.find("<td class=\"conflict\" data-row=\"r3\" data-column=\"d\"><span class=\"k\">base</span><span>12"
                   "</span><br><span class=\"k\">mine</span><ins>removed</ins><br><span class=\"k\">theirs</span>"
                   "<span>12t</span></td>"),
            std::string::npos)
      << t;
  // Self-contained, and the same bytes for the same inputs.
  for (const char* outside : {"src=", "<link", "url(", "@import", "http:", "https:", "//"}) {
    // The bare "//" also rejects a line comment in the page's own script or a link without a
    // scheme, so neither may be added to the page.
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
  }
  fs::remove(root / "conflicts.txt");
  // The options now follow the folders and the report has another name. The page must therefore
  // depend on neither, nor on anything that differs between two runs, such as the time.
  ASSERT_EQ(run_merge(root.path(), {"base", "mine", "theirs", "out", "--settled", "dec.txt", "--html", "again.html"})
                .exit_status,
            1);
  // Compared inside EXPECT_TRUE, so a failure does not print two whole pages.
  EXPECT_TRUE(fixture::read_file(root / "again.html") == page);
}

// Marked cells in `per_table` tables of one column: a section shows at most 2 000 of its table's
// and says how many more; the limit is per section, with no cut across the page.
TEST(MergeHtml, ASectionShowsItsFirst2000MarkedCells) {
  fixture::TempDir root;
  // Writes count tables into the three folders. MINE changes the one value of each row and THEIRS
  // equals the base, so a table has exactly as many marked cells as rows and no conflicts.
  const auto tables = [&](size_t count, size_t rows) {
    for (size_t t = 0; t < count; ++t) {
      Rows base = {{"id", "v"}};
      for (size_t r = 0; r < rows; ++r) base.push_back({"r" + std::to_string(r), std::to_string(r)});
      Rows mine = base;
      // Row 0 is the header, so the data rows run from 1 to rows inclusive.
      for (size_t r = 1; r <= rows; ++r) mine[r][1] += "m";
      // The name depends on the size, which keeps the second call from overwriting the first one's
      // table: big0.txt beside t0.txt to t39.txt.
      const std::string name = (rows > 2000 ? "big" : "t") + std::to_string(t) + ".txt";
      write_folder(root / "base", {{name, table(base)}});
      write_folder(root / "mine", {{name, table(mine)}});
      write_folder(root / "theirs", {{name, table(base)}});
    }
  };
  tables(1, 2500);
  // Exactly at the limit: 2000 cells must all be shown with none counted as more. Together the 41
  // sections show 82 000 cells, which a limit across the page would cut.
  tables(40, 2000);
  ASSERT_EQ(run_merge(root.path(), {"--html", "merge.html", "base", "mine", "theirs", "out"}).exit_status, 0);
  const std::string page = fixture::read_file(root / "merge.html");
  EXPECT_LT(page.size(), 20000000U);
  const std::map<std::string, Section> sections = sections_of(page);
  ASSERT_EQ(sections.size(), 41U);
  EXPECT_EQ(sections.at("big0.txt").cells.size(), 2000U);
  EXPECT_EQ(sections.at("big0.txt").more, 500U);
  EXPECT_NE(sections.at("big0.txt").html.find("The first 2000 marked cells are shown; 500 more are not shown."),
            std::string::npos);
  for (size_t t = 0; t < 40; ++t) {
    const Section& section = sections.at("t" + std::to_string(t) + ".txt");
    EXPECT_EQ(section.cells.size(), 2000U) << t;
    EXPECT_EQ(section.more, 0U) << t;
  }
}

// Every error exits with 2 and leaves every file as it was.
TEST(MergeHtml, BadReportsAreRefused) {
  // One refused command per entry. An empty message means that the usage text is expected instead
  // of a particular error line.
  const struct {
    const char* what;
    std::vector<std::string> args;
    std::string message;
  } errors[] = {
      {"--html without a file", {"base", "mine", "theirs", "out", "--html"}, ""},
      {"an empty name", {"--html", "", "base", "mine", "theirs", "out"}, "cannot write report: the name is empty"},
      {"a folder", {"--html", "base", "base", "mine", "theirs", "out"}, "cannot write report base: it is a folder"},
      {"the conflicts file", {"--html", "conflicts.txt", "base", "mine", "theirs", "out"},
       "cannot write report conflicts.txt: it is the conflicts file"},
      {"the decisions file", {"--html", "dec.txt", "--settled", "dec.txt", "base", "mine", "theirs", "out", "c.txt"},
       "cannot write report dec.txt: it is the decisions file"},
      {"inside an input folder", {"--html", "mine/r.html", "base", "mine", "theirs", "out"},
       "cannot write report mine/r.html: it is inside the input folder mine"},
      {"a merged table", {"--html", "out/t.txt", "base", "mine", "theirs", "out"},
       "cannot write report out/t.txt: it is the merged table t.txt"},
      {"in a missing folder", {"--html", "missing/r.html", "base", "mine", "theirs", "out"},
       "cannot write report missing/r.html"},
  };
  // Each case gets a fresh folder, so a file left behind by one cannot hide or cause a failure in
  // the next.
  for (const auto& e : errors) {
    SCOPED_TRACE(e.what);
    fixture::TempDir root;
    // The three versions of a/v differ, so a run that went on despite the bad report name would
    // have a merged table and a conflict to write, and the checks below would notice.
    write_folder(root / "base", {{"t.txt", table({{"k", "v"}, {"a", "1"}})}});
    write_folder(root / "mine", {{"t.txt", table({{"k", "v"}, {"a", "2"}})}});
    write_folder(root / "theirs", {{"t.txt", table({{"k", "v"}, {"a", "3"}})}});
    // A header alone: a decisions file that exists but decides nothing. It is there in every case,
    // though only one names it.
    fixture::write_file(root / "dec.txt", "table\trow\tcolumn\tbase\tmine\ttheirs\tnote\ttake\tvalue\r\n");
    const auto files = fixture::input_files({root.path()});
    const fixture::RunResult result = run_merge(root.path(), e.args);
    EXPECT_EQ(result.exit_status, 2);
    if (e.message.empty()) {
      EXPECT_TRUE(result.console.find("usage: txtrebuild-merge") != std::string::npos) << result.console;
    } else {
      // The message must be the whole first line, as the line end and the next line's start are
      // matched too. A reason added to or dropped from the end of a message fails here.
      EXPECT_TRUE(result.console.starts_with(std::string(e.message) + "\r\nnothing written to ")) << result.console;
    }
    // The snapshot is of the whole root, so it covers the inputs and dec.txt, which some of the
    // cases name as the report.
    EXPECT_EQ(fixture::changed_files(files, fixture::input_files({root.path()})), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(root / "out"));
  }
}

// ---- The page in a real browser: headless Chromium.

TEST(MergeHtmlBrowser, TheExampleAsTheBrowserBuildsIt) {
  const std::string chromium = pages::find_chromium();
  if (chromium.empty()) GTEST_SKIP() << "no chromium found (on PATH or TXTREBUILD_CHROMIUM): browser tests skipped";
  fixture::TempDir root;
  write_example(root.path());
  ASSERT_EQ(run_merge(root.path(), {"--html", "merge.html", "--settled", "dec.txt", "base", "mine", "theirs", "out"})
                .exit_status,
            1);
  const pages::Browsed browsed = pages::browse(chromium, root.path(), pages::file_url(root / "merge.html"));
  pages::expect_script_ran(browsed);
  // The same list as for the page's text above: neither the browser's parsing nor the page's
  // script may lose, add or reorder a marked cell.
  EXPECT_EQ(sections_of(browsed.dom).at("t.txt").cells, kExampleT);
  // Filtered by a row's name: that row shown, the others and the section without it hidden.
  const pages::Browsed filtered =
      pages::browse(chromium, root.path(), pages::file_url(root / "merge.html") + "?filter=R4");
  pages::expect_script_ran(filtered);
  // The header cell directly after the row's tag shows that the row has no hidden attribute. The
  // filter was R4 and the row is r4, so case does not matter.
  EXPECT_NE(filtered.dom.find("<tr data-row=\"r4\"><th"), std::string::npos);
  EXPECT_NE(filtered.dom.find("<tr data-row=\"r1\" hidden=\"\">"), std::string::npos);
  EXPECT_NE(filtered.dom.find("<section id=\"u.txt\" hidden=\"\">"), std::string::npos);
}

// The counts of a console line "NAME: from mine M cells, from theirs T cells; ...; conflicts C".
struct LineCounts {
  size_t mine = 0;
  size_t theirs = 0;
  // Open and settled conflicts together; the sum over a section's cells below relies on that.
  size_t conflicts = 0;
};

// Reads the counts from the console text by table name. Lines without ": from mine " are passed
// over, as is the total line, which would otherwise look like a table named "total".
std::map<std::string, LineCounts> console_counts(const std::string& console) {
  std::map<std::string, LineCounts> counts;
  for (size_t start = 0, end; (end = console.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string line = console.substr(start, end - start);
    const size_t colon = line.find(": from mine ");
    if (colon == std::string::npos || line.starts_with("total:")) continue;
    LineCounts& c = counts[line.substr(0, colon)];
    // 12 is the length of ": from mine " and of "from theirs ", 10 that of "conflicts ". stoul
    // stops at the first character that is no digit, so the words after a number do no harm.
    c.mine = std::stoul(line.substr(colon + 12));
    c.theirs = std::stoul(line.substr(line.find("from theirs ") + 12));
    c.conflicts = std::stoul(line.substr(line.find("conflicts ") + 10));
  }
  return counts;
}

// Many tables with cells from each side, conflicts (half of them settled), removed rows and
// columns and awkward cells: in Chromium's DOM each section's cells of each class, with those
// its note counts, are the merge's own counts; every line of the conflicts file is a conflict
// or settled cell of its section (or counted).
TEST(MergeHtmlBrowser, ALargeMergeAsTheBrowserBuildsIt) {
  const std::string chromium = pages::find_chromium();
  if (chromium.empty()) GTEST_SKIP() << "no chromium found (on PATH or TXTREBUILD_CHROMIUM): browser tests skipped";
  fixture::TempDir root;
  // A fixed seed makes the same tables on every run. Each draw advances it, so adding or moving a
  // call of random changes all that follows, and the checks that every table has open and settled
  // conflicts depend on what is drawn.
  uint32_t state = 2029;
  const auto random = [&state](uint32_t below) { return fixture::random_below(state, below); };
  // Texts that need care on the way to the page: quotes, HTML's special characters, a space at the
  // end, bytes that are not valid UTF-8, a lone carriage return and an empty cell.
  const std::vector<std::string> odd = {"\"hp1,qty=3\"", "a<b&c", "Studded Leather ", "\xE9t\xE9", "cr\rlf", ""};
  for (int t = 0; t < 20; ++t) {
    const size_t rows = t == 3 ? 300 : 150 + random(150);
    const size_t columns = t == 3 ? 60 : 10 + random(40);
    Rows base(1, {"name"});
    for (size_t c = 1; c < columns; ++c) base[0].push_back("col" + std::to_string(c));
    for (size_t r = 0; r < rows; ++r) {
      base.push_back({"row" + std::to_string(r)});
      for (size_t c = 1; c < columns; ++c) base.back().push_back(random(30) == 0 ? odd[random(odd.size())] : std::to_string(random(1000)));
    }
    Rows mine = base;
    Rows theirs = base;
    // The chance, in thousandths, that a side changes a cell. Table 3 has 300 rows of 59 values at
    // 400 on each side, so about 64 % of its 17 700 cells change, far more than a section shows;
    // the others stay well below the limit at 20.
    const uint32_t per_mille = t == 3 ? 400 : 20;
    for (size_t r = 1; r <= rows; ++r) {
      for (size_t c = 1; c < columns; ++c) {
        // The endings m and t keep a change from equalling any base text or the other side's
        // change, so a cell changed by both sides is a conflict.
        if (random(1000) < per_mille) mine[r][c] = odd[random(odd.size())] + "m";
        if (random(1000) < per_mille) theirs[r][c] = odd[random(odd.size())] + "t";
      }
    }
    // From the last row up, so that an erased row does not shift those still to be visited and r
    // means the same row on both sides. The header and row 1 stay; row 1 is copied below.
    for (size_t r = rows; r > 0; --r) {
      if (r % 41 == 7) mine.erase(mine.begin() + r);
      else if (r % 43 == 9) theirs.erase(theirs.begin() + r);
    }
    // MINE loses col3 after the changes are made, so each change THEIRS made in that column meets
    // a removal.
    for (std::vector<std::string>& row : mine) row.erase(row.begin() + 3);
    mine.push_back(mine[1]);
    mine.back()[0] = "added";
    const std::string name = "table" + std::to_string(t) + ".txt";
    write_folder(root / "base", {{name, table(base)}});
    write_folder(root / "mine", {{name, table(mine)}});
    write_folder(root / "theirs", {{name, table(theirs)}});
  }
  // A first merge without decisions, run for the conflicts file it leaves; its tables go to a
  // folder of their own.
  ASSERT_EQ(run_merge(root.path(), {"base", "mine", "theirs", "plain"}).exit_status, 1);
  // Settle every other conflict: a line keeps its conflict's cells, gets a take.
  const std::string conflicts = fixture::read_file(root / "conflicts.txt");
  std::string decisions;
  size_t line_number = 0;
  for (size_t start = 0, end; (end = conflicts.find("\r\n", start)) != std::string::npos; start = end + 2) {
    std::string line = conflicts.substr(start, end - start);
    if (line_number++ % 2 == 1) line.replace(line.size() - 1, 1, "base\t");
    decisions += line + "\r\n";
  }
  fixture::write_file(root / "dec.txt", decisions);
  const fixture::RunResult result =
      run_merge(root.path(), {"--settled", "dec.txt", "--html", "merge.html", "base", "mine", "theirs", "out"});
  ASSERT_EQ(result.exit_status, 1) << result.console;
  const std::map<std::string, LineCounts> counts = console_counts(result.console);
  ASSERT_EQ(counts.size(), 20U);
  // The conflicts file's lines by table: (row, column) and whether settled.
  std::map<std::string, std::multiset<std::pair<std::string, std::string>>> open;
  // Multisets, so a pair listed twice must also be marked twice.
  std::map<std::string, std::multiset<std::pair<std::string, std::string>>> settled;
  const std::string rewritten = fixture::read_file(root / "conflicts.txt");
  // Starts behind the header line. Splitting at CR LF works because the odd texts hold at most a
  // lone carriage return.
  for (size_t start = rewritten.find("\r\n") + 2, end; (end = rewritten.find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (size_t i = start; i < end; ++i) {
      const char c = rewritten[i];
      // A quote opens a quoted cell only at its start; elsewhere in an unquoted cell it is plain
      // text. Inside quotes a doubled one stands for one and a tab does not split:
      // """hp1,qty=3""m" reads as "hp1,qty=3"m.
      if (c == '"' && (cells.back().empty() || quoted)) {
        if (quoted && rewritten[i + 1] == '"') {
          cells.back() += '"';
          ++i;
        } else {
          quoted = !quoted;
        }
      } else if (c == '\t' && !quoted) {
        cells.emplace_back();
      } else {
        cells.back() += c;
      }
    }
    // Cell 7 is take: empty for an open conflict, filled for a settled one, as the rewritten file
    // keeps both.
    auto& into = cells[7].empty() ? open : settled;
    into[pages::page_characters(cells[0])].insert({pages::page_characters(cells[1]), pages::page_characters(cells[2])});
  }
  const pages::Browsed browsed = pages::browse(chromium, root.path(), pages::file_url(root / "merge.html"));
  pages::expect_script_ran(browsed);
  const std::map<std::string, Section> sections = sections_of(browsed.dom);
  size_t more = 0;
  for (const auto& [name, expected] : counts) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(sections.count(name));
    const Section& section = sections.at(name);
    std::map<std::string, size_t> kinds;
    // Copies that are used up as cells are matched; what remains at the end was listed in the file
    // but not shown on the page.
    auto left_open = open[name];
    auto left_settled = settled[name];
    for (const Marked& cell : section.cells) {
      ++kinds[cell.kind];
      auto& left = cell.kind == "conflict" ? left_open : left_settled;
      if (cell.kind != "conflict" && cell.kind != "settled") continue;
      const auto it = left.find({cell.row, cell.column});
      ASSERT_NE(it, left.end()) << cell.kind << " but not in the conflicts file: " << cell.row << " / " << cell.column;
      // Takes out one entry per marked cell, so a cell marked more often than it is listed fails
      // at the search above.
      left.erase(it);
    }
    const size_t removed = std::stoul(section.html.substr(section.html.find("; cells removed ") + 16));
    // Holds for a cut section too, because the cells not shown are in its count of more.
    EXPECT_EQ(section.cells.size() + section.more,
              expected.mine + expected.theirs + expected.conflicts + removed);
    // The count of more does not tell the kinds apart, so only a section shown in full can be
    // compared kind by kind and must use up both lists.
    if (section.more == 0) {
      EXPECT_EQ(kinds["mine"], expected.mine);
      EXPECT_EQ(kinds["theirs"], expected.theirs);
      EXPECT_EQ(kinds["removed"], removed);
      EXPECT_TRUE(left_open.empty());
      EXPECT_TRUE(left_settled.empty());
    }
    EXPECT_GT(kinds["settled"], 0U);
    EXPECT_GT(kinds["conflict"], 0U);
    more += section.more;
  }
  EXPECT_GT(more, 0U) << "one table marks more than a section shows";
}

}  // namespace
