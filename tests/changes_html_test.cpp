// txtrebuild-changes --html end to end: the built program's page on small folders (its marked
// cells, its text and its limits), and the page as headless Chromium builds it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>

#include "support/fixture.h"
#include "support/pages.h"

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

using fixture::write_folder;
using Files = fixture::FolderFiles;
using pages::Browsed;
using pages::Marked;
using pages::Section;
using pages::browse;
using pages::expect_script_ran;
using pages::file_url;
using pages::find_chromium;
using pages::page_characters;
using pages::valid_utf8;

// The marked cells of the changes page's sections.
std::map<std::string, Section> sections_of(const std::string& page) {
  return pages::sections_of(page, {"changed", "added", "removed"});
}

fixture::RunResult run_changes(const fs::path& cwd, const std::vector<std::string>& args) {
  return fixture::run_command({TXTREBUILD_CHANGES_EXE, "--exact"}, cwd, args, "");
}

// The README's example.
const Files kReadmeBefore = {{"weapons.txt", "name\tcost\tspeed\told\naxe\t10\t5\tx\nbow\t20\t7\ty\nclub\t5\t3\t\n"},
                             {"armor.txt", "code\tname\nhax\tHand Axe\n"}};
// Rows and columns are in another order than before, so cells must be paired by name: club's cost
// 5 to 6 is the one changed value. An empty cell in an added or removed column is no change, which
// is why club's old and axe's new are not counted. Armor.txt pairs with armor.txt despite the
// case, and gems.txt has no partner.
const Files kReadmeAfter = {{"weapons.txt", "name\tspeed\tcost\tnew\nclub\t3\t6\tn\naxe\t5\t10\t\ndart\t1\t2\tz\n"},
                            {"Armor.txt", "code\tname\nhax\tHand Axe\n"},
                            {"gems.txt", "code\ngcv\n"}};

// The lines of a changes file after its header, as (table, row, column) in file order.
std::vector<std::array<std::string, 3>> changes_of(const std::string& file) {
  std::vector<std::array<std::string, 3>> changes;
  // Skips the header line together with its two-byte line end.
  size_t start = file.find("\r\n") + 2;
  // Lines end at the pair "\r\n", so a lone "\r" within a row name stays part of its line. Text
  // after the last line end is not read.
  for (size_t end; (end = file.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string line = file.substr(start, end - start);
    const size_t a = line.find('\t');
    const size_t b = line.find('\t', a + 1);
    // Whatever follows the third tab is dropped: "t.txt\ta\tv\t1" gives t.txt, a and v.
    const size_t c = line.find('\t', b + 1);
    changes.push_back({line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1, c - b - 1)});
  }
  return changes;
}

// Every change of the changes file is a marked cell of its table's section, or counted in that
// section's "more" note; nothing else is marked. Cell kinds are not in the changes file.
void expect_every_change_shown(const std::string& page, const std::string& changes_file) {
  // A multiset, because rows that share a name give the same row and column pair more than once,
  // and each of them needs a cell of its own.
  std::map<std::string, std::multiset<std::pair<std::string, std::string>>> expected;
  for (const auto& [table, row, column] : changes_of(changes_file)) {
    // The changes file holds the raw bytes, so names are put into the page's characters before
    // they are compared.
    expected[page_characters(table)].insert({page_characters(row), page_characters(column)});
  }
  const std::map<std::string, Section> sections = sections_of(page);
  for (const auto& [table, cells] : expected) {
    SCOPED_TRACE(table);
    const auto found = sections.find(table);
    // ASSERT leaves this function but not the test that called it; the lookups below need a
    // section that was found.
    ASSERT_NE(found, sections.end()) << "no section";
    std::multiset<std::pair<std::string, std::string>> left = cells;
    for (const Marked& cell : found->second.cells) {
      const auto it = left.find({cell.row, cell.column});
      ASSERT_NE(it, left.end()) << "marked but not a change: " << cell.row << " / " << cell.column;
      // Erases one copy through the iterator; erasing by value would drop equal pairs that still
      // wait for their own cells.
      left.erase(it);
    }
    // What remains was not shown, so its number has to match the note: 2500 changes with 2000
    // cells leave 500.
    EXPECT_EQ(left.size(), found->second.more) << "changes neither shown nor counted";
  }
  // The loop above starts from the changes file, so a section for a table without changes has to
  // be looked at separately.
  for (const auto& [table, section] : sections) {
    if (!expected.count(table)) {
      EXPECT_TRUE(section.cells.empty()) << table;
    }
  }
}

// Follows the small example through the console text, the marked cells, the grid's HTML and the
// summary, then compares the page with the changes file.
TEST(ChangesHtml, TheReadmeExampleShowsItsElevenChanges) {
  fixture::TempDir root;
  write_folder(root / "template", kReadmeBefore);
  write_folder(root / "txt", kReadmeAfter);
  const fixture::RunResult result = run_changes(root.path(), {"--html", "report.html", "template", "txt"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_TRUE(result.console.ends_with("changes written to changes.txt\r\nreport written to report.html\r\n"))
      << result.console;
  const std::string page = fixture::read_file(root / "report.html");
  const std::map<std::string, Section> sections = sections_of(page);
  // The armor tables are equal and gems.txt has no partner, so weapons.txt alone gets a section.
  ASSERT_EQ(sections.size(), 1U);
  const Section& weapons = sections.at("weapons.txt");
  // The order is that of the new table, rows club, axe, dart and columns name, speed, cost, new;
  // the removed row bow and the removed column old come last.
  const std::vector<Marked> expected = {
      {"changed", "club", "cost"}, {"added", "club", "new"},    {"removed", "axe", "old"},   {"added", "dart", "name"},
      {"added", "dart", "speed"},  {"added", "dart", "cost"},   {"added", "dart", "new"},    {"removed", "bow", "name"},
      {"removed", "bow", "speed"}, {"removed", "bow", "cost"},  {"removed", "bow", "old"}};
  EXPECT_EQ(weapons.cells, expected);
  EXPECT_EQ(weapons.more, 0U);
  // The grid: the row-name column, then the changed columns in the changes file's order; the
  // rows with a change in that order; unchanged cells plain, a cell in neither table empty.
  EXPECT_NE(weapons.html.find("<thead><tr><th class=\"rowname\">row</th><th data-column=\"name\">name</th>"
                              "<th data-column=\"speed\">speed</th><th data-column=\"cost\">cost</th>"
                              "<th class=\"column-added\" data-column=\"new\">new</th>"
                              "<th class=\"column-removed\" data-column=\"old\">old</th></tr></thead>"),
            std::string::npos);
  EXPECT_NE(weapons.html.find("<tr data-row=\"club\"><th class=\"rowname\">club</th><td>club</td><td>3</td>"
                              "<td class=\"changed\" data-row=\"club\" data-column=\"cost\"><del>5</del> \u2192 "
                              "<ins>6</ins></td>"),
            std::string::npos);
  EXPECT_NE(weapons.html.find("<th class=\"rowname row-removed\">bow</th>"), std::string::npos);
  // Dart never had old and bow never got new, so those cells exist in neither table.
  EXPECT_NE(weapons.html.find("<td class=\"none\""), std::string::npos);
  // The top: folders, totals, the summary linking to the section, the table in one folder only.
  EXPECT_NE(page.find("<h1>Changes from <code>template</code> to <code>txt</code></h1>"), std::string::npos);
  EXPECT_NE(page.find("total: tables changed 1 of 2, only in one folder 1; cells changed 11;"), std::string::npos);
  EXPECT_NE(page.find("<tr><td><a href=\"#weapons.txt\">weapons.txt</a></td><td class=\"n\">11</td>"
                      "<td class=\"n\">2</td><td class=\"n\">1</td><td class=\"n\">1</td><td class=\"n\">1</td>"
                      "<td class=\"n\">1</td></tr>"),
            std::string::npos);
  EXPECT_NE(page.find("<li>only in <code>txt</code>: gems.txt</li>"), std::string::npos);
  // Self-contained: nothing is loaded from elsewhere.
  for (const char* outside : {"src=", "<link", "url(", "@import", "http:", "https:", "//"}) {
    // The pattern "//" also catches addresses without a scheme, and with them it rules out line
    // comments in the page's own script.
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
  }
  expect_every_change_shown(page, fixture::read_file(root / "changes.txt"));
}

// Cell text is escaped; bytes that are not UTF-8 are Windows-1252 characters; control bytes
// and spaces at either end of a cell are visible; attributes keep the text exactly.
TEST(ChangesHtml, CellTextIsEscapedAndWhatIsInvisibleIsMarked) {
  fixture::TempDir root;
  write_folder(root / "before", {{"Armor.txt", "code\tname\tnote\r\n"
                                               "hax\tStudded Leather\ta<b&c\r\n"
                                               "q\"<r\tcaf\xC3\xA9\t\r\n"
                                               "c\rr\tx\ty\r\n"}});
  write_folder(root / "after", {{"Armor.txt", "code\tname\tnote\r\n"
                                              "hax\tStudded Leather \ta<b&d\r\n"
                                              "q\"<r\tcaf\xE9\t  two\r\n"
                                              "c\rr\tx\ry\t\x81\x7f\x01\r\n"}});
  // The option may also follow the folders. The report's folder is not created by the program, so
  // this run has to fail with one message.
  const fixture::RunResult result = run_changes(root.path(), {"before", "after", "--html", "out/report.html"});
  EXPECT_EQ(result.exit_status, 1) << "out/ does not exist";
  EXPECT_EQ(result.console, "cannot write report out/report.html\r\n");
  ASSERT_EQ(run_changes(root.path(), {"before", "after", "--html", "report.html"}).exit_status, 0);
  const std::string page = fixture::read_file(root / "report.html");
  EXPECT_TRUE(valid_utf8(page));
  // Taken as a copy: the map is a temporary, and a reference into it would dangle after this
  // statement.
  const Section armor = sections_of(page).at("Armor.txt");
  // One piece of HTML to find in the section; what names the case when it is missing.
  struct Shown {
    const char* what;
    std::string html;
  };
  const std::vector<Shown> shown = {
      {"a space at the end",
       "<del>Studded Leather</del> \u2192 <ins>Studded Leather"
       "<span class=\"m\" title=\"space\">\u00B7</span></ins>"},
      {"escaped text", "<del>a&lt;b&amp;c</del> \u2192 <ins>a&lt;b&amp;d</ins>"},
      {"an escaped row name", "<tr data-row=\"q&quot;&lt;r\"><th class=\"rowname\">q\"&lt;r</th>"},
      {"UTF-8 against Windows-1252",
       "<del>caf\u00E9</del> \u2192 <ins>caf<span class=\"w\" "
       "title=\"not UTF-8: shown as Windows-1252\">\u00E9</span></ins>"},
      {"two spaces at the start, an empty value",
       "<del><span class=\"m\" title=\"empty\">\u2205</span></del> \u2192 <ins>"
       "<span class=\"m\" title=\"2 spaces\">\u00B7\u00B7</span>two</ins>"},
      {"a lone carriage return", "<ins>x<span class=\"m\" title=\"control byte 0x0D\">CR</span>y</ins>"},
      {"an undefined Windows-1252 byte, DEL and a control byte",
       "<ins><span class=\"m\" title=\"byte 0x81\">\u27E881\u27E9</span><span class=\"m\" "
       "title=\"control byte 0x7F\">DEL</span><span class=\"m\" title=\"control byte 0x01\">SOH</span></ins>"},
  };
  for (const Shown& s : shown) EXPECT_NE(armor.html.find(s.html), std::string::npos) << s.what << "\n" << armor.html;
  // A lone "\r" in a row name is kept exactly in data-row (a page would read it as a line end).
  const std::vector<Marked> expected = {{"changed", "hax", "name"},  {"changed", "hax", "note"},
                                        {"changed", "q\"<r", "name"}, {"changed", "q\"<r", "note"},
                                        {"changed", "c\rr", "name"}, {"changed", "c\rr", "note"}};
  // Each of the three rows differs in both name and note, which makes six cells. The comparison is
  // exact, so it also fails if the "\r" in the third row's name was altered.
  EXPECT_EQ(armor.cells, expected);
  expect_every_change_shown(page, fixture::read_file(root / "changes.txt"));
}

// Random bytes in files named .txt: the page is still valid UTF-8 and shows every change.
TEST(ChangesHtml, RandomBytesGiveAValidPage) {
  fixture::TempDir root;
  // A fixed seed, so a failure comes back with the same bytes on the next run.
  uint32_t state = 4242;
  const auto random_file = [&state](size_t size) { return fixture::random_bytes(state, size); };
  // Table b grows from 5 bytes to 30000, so almost all of it is new, while table a has random
  // content on both sides.
  write_folder(root / "before", {{"a.txt", random_file(60000)}, {"b.txt", random_file(5)}});
  write_folder(root / "after", {{"a.txt", random_file(60000)}, {"b.txt", random_file(30000)}});
  ASSERT_EQ(run_changes(root.path(), {"--html", "report.html", "before", "after"}).exit_status, 0);
  const std::string page = fixture::read_file(root / "report.html");
  EXPECT_TRUE(valid_utf8(page));
  // Row and column names are random bytes here too, so this leans on page_characters converting
  // them just as the program does.
  expect_every_change_shown(page, fixture::read_file(root / "changes.txt"));
}

// A table pair of `rows` rows whose cells change where `changed(row, column)` says.
std::pair<std::string, std::string> table_pair(size_t rows, size_t columns,
                                               const std::function<bool(size_t, size_t)>& changed) {
  // The id column counts towards columns: 3 gives id, c1 and c2. The predicate is not asked about
  // id, whose cells r0, r1 and so on name the rows and stay equal on both sides.
  std::string before = "id";
  std::string after = "id";
  for (size_t c = 1; c < columns; ++c) {
    before += "\tc" + std::to_string(c);
    after += "\tc" + std::to_string(c);
  }
  before += "\r\n";
  after += "\r\n";
  for (size_t r = 0; r < rows; ++r) {
    before += "r" + std::to_string(r);
    after += "r" + std::to_string(r);
    for (size_t c = 1; c < columns; ++c) {
      // The values are unique within the table, so a cell paired with the wrong row or column
      // would show up as a change. With 10 columns, row 3 and column 2 give 32, and "32x" where it
      // is changed.
      const std::string value = std::to_string(r * columns + c);
      before += "\t" + value;
      after += "\t" + value + (changed(r, c) ? "x" : "");
    }
    before += "\r\n";
    after += "\r\n";
  }
  return {before, after};
}

TEST(ChangesHtml, ASectionShowsItsFirstChangesAndCountsTheRest) {
  fixture::TempDir root;
  // 2 500 changes in one column, and a narrow table with a gap of rows and columns.
  const auto [many_before, many_after] = table_pair(2500, 3, [](size_t, size_t c) { return c == 2; });
  // Two changes far apart, in r3 and r20, leave unchanged rows and columns on every side of them
  // for the gap notes.
  const auto [few_before, few_after] =
      table_pair(40, 10, [](size_t r, size_t c) { return (r == 3 && c == 2) || (r == 20 && c == 7); });
  write_folder(root / "before", {{"many.txt", many_before}, {"few.txt", few_before}});
  write_folder(root / "after", {{"many.txt", many_after}, {"few.txt", few_after}});
  ASSERT_EQ(run_changes(root.path(), {"--html", "report.html", "before", "after"}).exit_status, 0);
  const std::string page = fixture::read_file(root / "report.html");
  const std::map<std::string, Section> sections = sections_of(page);
  // The 2500 changes are cut at 2000 cells, and the note counts the other 500.
  EXPECT_EQ(sections.at("many.txt").cells.size(), 2000U);
  EXPECT_EQ(sections.at("many.txt").more, 500U);
  EXPECT_NE(sections.at("many.txt").html.find("The first 2000 changes are shown; 500 more are in "
                                              "<code>changes.txt</code>."),
            std::string::npos);
  // Rows r3 and r20 of r0..r39, columns c2 and c7 of id, c1..c9: gaps before, between and after,
  // each marked on the next row or column (after the last one: below the grid, on the last column).
  const std::string& few = sections.at("few.txt").html;
  EXPECT_EQ(sections.at("few.txt").more, 0U);
  // Left out are id and c1 (2), c3 to c6 (4), c8 and c9 (2), and of the rows r0 to r2 (3), r4 to
  // r19 (16) and r21 to r39 (19).
  for (const char* gap : {"<th data-column=\"c2\"><span class=\"gap\">\u22EF 2 columns</span>c2</th>",
                          "<th data-column=\"c7\"><span class=\"gap\">\u22EF 4 columns</span>c7<span "
                          "class=\"gap\">\u22EF 2 columns</span></th></tr></thead>",
                          "<tr data-row=\"r3\"><th class=\"rowname\"><span class=\"gap\">\u22EF 3 rows</span>r3</th>",
                          "<tr data-row=\"r20\"><th class=\"rowname\"><span class=\"gap\">\u22EF 16 rows</span>r20</th>",
                          "</table></div>\n<p class=\"gap-rows\"><span class=\"gap\">\u22EF 19 rows</span></p>"}) {
    EXPECT_NE(few.find(gap), std::string::npos) << gap << "\n" << few;
  }
  expect_every_change_shown(page, fixture::read_file(root / "changes.txt"));
}

// Nothing in the page may depend on the report's name, the place of the option or the moment of
// the run, for the two runs differ in these.
TEST(ChangesHtml, TheSameFoldersGiveTheSameBytes) {
  fixture::TempDir root;
  write_folder(root / "template", kReadmeBefore);
  write_folder(root / "txt", kReadmeAfter);
  ASSERT_EQ(run_changes(root.path(), {"--html", "one.html", "template", "txt"}).exit_status, 0);
  ASSERT_EQ(run_changes(root.path(), {"template", "txt", "--html", "two.html"}).exit_status, 0);
  EXPECT_EQ(fixture::read_file(root / "one.html"), fixture::read_file(root / "two.html"));
}

// The Windows program beside the one given to the tests (see fixture::program_command) writes
// the same page.
TEST(ChangesHtml, WindowsAndLinuxProgramsWriteTheSamePage) {
  if (!fixture::testing_windows_program()) GTEST_SKIP() << "no Windows program given (TXTREBUILD_TEST_EXE)";
  // Only the last element, the program's path, is replaced; whatever stands before it in the
  // command is kept.
  std::vector<std::string> windows = fixture::program_command();
  windows.back() = (fs::path(windows.back()).parent_path() / "txtrebuild-changes.exe").string();
  if (!fs::exists(windows.back())) GTEST_SKIP() << "no " << windows.back();
  fixture::TempDir root;
  // Spreads the changes over the grid: column 3 changes in rows 5, 12, 19 and so on. That makes
  // 729 changed cells, below the 2000 at which a section is cut.
  const auto [many_before, many_after] = table_pair(300, 20, [](size_t r, size_t c) { return (r * c) % 7 == 1; });
  write_folder(root / "template", kReadmeBefore);
  write_folder(root / "txt", kReadmeAfter);
  // The extra row a differs by one space and holds bytes that are not UTF-8, so both programs have
  // to convert and mark them alike.
  fixture::write_file(root / "template" / "t.txt", many_before + "a\t\x81 \xE9\r\n");
  fixture::write_file(root / "txt" / "t.txt", many_after + "a\t\x81\xE9\r\n");
  ASSERT_EQ(fixture::run_command({TXTREBUILD_CHANGES_EXE}, root.path(), {"--html", "linux.html", "template", "txt"},
                                 "")
                .exit_status,
            0);
  // This run writes the same changes.txt again, but the two reports have names of their own and
  // both remain to be compared.
  ASSERT_EQ(fixture::run_command(windows, root.path(), {"--html", "windows.html", "template", "txt"}, "").exit_status,
            0);
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing both pages in full.
  EXPECT_TRUE(fixture::read_file(root / "linux.html") == fixture::read_file(root / "windows.html"));
}

// One refused command line; console is the complete output expected, not just a part of it.
struct ErrorCase {
  const char* what;
  std::vector<std::string> args;
  std::string console;
};

// Every error leaves every file as it was and exits with 1.
TEST(ChangesHtml, BadReportsAreRefused) {
  const std::string usage =
      "usage: txtrebuild-changes [--exact] [--html REPORT] BEFORE_DIR AFTER_DIR [CHANGES_FILE]\r\n"
      "  compares the .txt tables of the two folders cell by cell and writes every change\r\n"
      "  to CHANGES_FILE (default changes.txt); with --html also a page showing them to REPORT;\r\n"
      "  cells the game compiles alike (0 and an empty number) are no change, unless --exact\r\n";
  const std::vector<ErrorCase> errors = {
      {"--html without a file", {"before", "after", "--html"}, usage},
      {"--html twice", {"--html", "a.html", "before", "after", "--html", "b.html"}, usage},
      {"an empty name", {"--html", "", "before", "after"}, "cannot write report: the name is empty\r\n"},
      {"a folder", {"--html", "before", "before", "after"}, "cannot write report before: it is a folder\r\n"},
      {"the changes file", {"--html", "changes.txt", "before", "after"},
       "cannot write report changes.txt: it is the changes file\r\n"},
      {"a compared table", {"--html", "before/t.txt", "before", "after"},
       "cannot write report before/t.txt: it is the table t.txt of folder before\r\n"},
  };
  for (const ErrorCase& e : errors) {
    SCOPED_TRACE(e.what);
    fixture::TempDir root;
    write_folder(root / "before", {{"t.txt", "k\tv\r\na\t1\r\n"}});
    write_folder(root / "after", {{"t.txt", "k\tv\r\na\t2\r\n"}});
    fixture::write_file(root / "changes.txt", "earlier\r\n");
    const auto files = fixture::input_files({root.path()});
    const fixture::RunResult result = run_changes(root.path(), e.args);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.console, e.console);
    EXPECT_EQ(fixture::changed_files(files, fixture::input_files({root.path()})), std::vector<std::string>{});
  }
}

// ---- The page in a real browser: headless Chromium.

TEST(ChangesHtmlBrowser, TheReadmeExampleAsTheBrowserBuildsIt) {
  const std::string chromium = find_chromium();
  if (chromium.empty()) GTEST_SKIP() << "no chromium found (on PATH or TXTREBUILD_CHROMIUM): browser tests skipped";
  fixture::TempDir root;
  write_folder(root / "template", kReadmeBefore);
  write_folder(root / "txt", kReadmeAfter);
  ASSERT_EQ(run_changes(root.path(), {"--html", "report.html", "template", "txt"}).exit_status, 0);
  const Browsed browsed = browse(chromium, root.path(), file_url(root / "report.html"));
  expect_script_ran(browsed);
  const std::string changes = fixture::read_file(root / "changes.txt");
  // The browser's own writing of the page has to yield the same cells as the file, so nothing was
  // lost when it parsed the names and wrote them back.
  expect_every_change_shown(browsed.dom, changes);
  EXPECT_EQ(sections_of(browsed.dom).at("weapons.txt").cells.size(), 11U);

  // The filter, given in the address, in any case: the rows whose name has "bo" and the sections
  // with them.
  const Browsed filtered = browse(chromium, root.path(), file_url(root / "report.html") + "?filter=BO");
  expect_script_ran(filtered);
  for (const char* row : {"club", "axe", "dart"}) {
    // The browser writes a set hidden attribute as hidden="", after the attributes that were there
    // before.
    EXPECT_NE(filtered.dom.find("<tr data-row=\""s + row + "\" hidden=\"\">"), std::string::npos) << row;
  }
  // A "<th" directly after the tag shows that the row has no hidden attribute.
  EXPECT_NE(filtered.dom.find("<tr data-row=\"bow\"><th"), std::string::npos);
  // A column's name shows the whole table, with the column marked.
  const Browsed by_column = browse(chromium, root.path(), file_url(root / "report.html") + "?filter=speed");
  expect_script_ran(by_column);
  // No row's name contains "speed", so the match comes from the column and must not hide a row or
  // a grid.
  EXPECT_EQ(by_column.dom.find("hidden=\"\">"), std::string::npos);
  // The class follows data-column because the script added it to a tag that had no class.
  EXPECT_NE(by_column.dom.find("<th data-column=\"speed\" class=\"hit\">"), std::string::npos);
}

// Folders of many tables, with changed, added and removed rows and columns and awkward cells,
// and one table with more changes than a section shows.
TEST(ChangesHtmlBrowser, ALargePairOfFoldersAsTheBrowserBuildsIt) {
  const std::string chromium = find_chromium();
  if (chromium.empty()) GTEST_SKIP() << "no chromium found (on PATH or TXTREBUILD_CHROMIUM): browser tests skipped";
  fixture::TempDir root;
  uint32_t state = 2026;
  // A linear congruential generator: the unsigned arithmetic wraps by definition, and the shift
  // drops the low bits, which repeat after short periods. The result lies in 0 to below - 1, so
  // below must not be 0.
  const auto random = [&state](uint32_t below) {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % below;
  };
  const std::vector<std::string> odd = {"a<b", "x&y", "q\"r", "Studded Leather ", " lead", "\xE9t\xE9", "cr\rlf", ""};
  for (int t = 0; t < 30; ++t) {
    // This gives 200 to 399 rows and, on the next line, 20 to 59 columns including name, so col5
    // and col9 exist in each table.
    const size_t rows = 200 + random(200);
    const size_t columns = 20 + random(40);
    // Table 7 changes about 300 of 1000 cells and the others about 5, so that table 7 passes the
    // number of changes a section shows.
    const uint32_t per_mille = t == 7 ? 300 : 5;
    std::string before = "name";
    std::string after = "name";
    for (size_t c = 1; c < columns; ++c) {
      const std::string header = "col" + std::to_string(c);
      if (c != 5) before += "\t" + header;  // col5 only after
      if (c != 9) after += "\t" + header;   // col9 only before
    }
    // The old table ends its lines with "\r\n" and the new one with "\n"; the difference in line
    // ends must not count as a change.
    before += "\r\n";
    after += "\n";
    for (size_t r = 0; r < rows; ++r) {
      const std::string name = "row" + std::to_string(r);
      std::string before_row = name;
      std::string after_row = name;
      for (size_t c = 1; c < columns; ++c) {
        const std::string value = random(50) == 0 ? odd[random(odd.size())] : std::to_string(random(1000));
        // The added "!" makes the new text differ from whatever value holds, for no number and no
        // entry of odd ends with it.
        const std::string changed = random(1000) < per_mille ? odd[random(odd.size())] + "!" : value;
        if (c != 5) before_row += "\t" + value;
        if (c != 9) after_row += "\t" + changed;
      }
      // Rows 5, 102, 199 and so on are missing before, and rows 3, 92, 181 and so on are missing
      // after.
      if (r % 97 != 5) before += before_row + "\r\n";  // added rows
      if (r % 89 != 3) after += after_row + "\n";      // removed rows
    }
    const std::string name = "table" + std::to_string(t) + ".txt";
    write_folder(root / "before", {{name, before}});
    write_folder(root / "after", {{name, after}});
  }
  ASSERT_EQ(run_changes(root.path(), {"--html", "report.html", "before", "after"}).exit_status, 0);
  const std::string changes = fixture::read_file(root / "changes.txt");
  // Guards the test itself: with few changes the checks below would prove little.
  ASSERT_GT(changes_of(changes).size(), 5000U);
  const Browsed browsed = browse(chromium, root.path(), file_url(root / "report.html"));
  expect_script_ran(browsed);
  expect_every_change_shown(browsed.dom, changes);
  // Shows that table 7 really was cut, so the comparison above also covered a section with a
  // "more" note.
  EXPECT_GT(sections_of(browsed.dom).at("table7.txt").more, 0U);
  // Filtered by a row's name: a grid without such a row is hidden, a row with it is shown.
  const Browsed filtered = browse(chromium, root.path(), file_url(root / "report.html") + "?filter=row17");
  expect_script_ran(filtered);
  // Row names repeat from table to table, but a grid holds just rows with a change, so some grids
  // have no row that matches and are hidden whole.
  EXPECT_NE(filtered.dom.find("<div class=\"grid\" tabindex=\"0\" hidden=\"\">"), std::string::npos);
  EXPECT_NE(filtered.dom.find("<tr data-row=\"row17\"><th"), std::string::npos);
  // The filter text has to occur in the row's name: "row1" does not contain "row17", whereas
  // "row170" would match.
  EXPECT_NE(filtered.dom.find("<tr data-row=\"row1\" hidden=\"\">"), std::string::npos);
}

}  // namespace
