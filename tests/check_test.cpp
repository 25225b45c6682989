// txtrebuild-check: formulas read back in the grammar of their store, and the program on folders
// of tables the tests write: the rebuild's own output checks clean, planted faults are found
// with the right kind, line and column, and nothing else.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "formula/formula.h"
#include "formula_check.h"
#include "support/fixture.h"
#include "support/in_process.h"
#include "support/pages.h"

namespace {

namespace fs = std::filesystem;

// Lists of a small folder: skills sk0 and sk1, skill calc codes ln12, ln34, lvl, dm12, stat is3,
// missile calc code fl1; the missiles table is missing.
int has_entry(List list, std::string_view entry) {
  // Entries are stored with their list, so a name counts only where it belongs: fl1 is a code of
  // misscalc but would be unknown in skillcalc.
  static const std::set<std::pair<List, std::string>> kEntries = {
      {List::skills, "sk0"},     {List::skills, "sk1"},     {List::skillcalc, "ln12"}, {List::skillcalc, "ln34"},
      {List::skillcalc, "lvl"},  {List::skillcalc, "dm12"}, {List::itemstatcost, "is3"}, {List::misscalc, "fl1"},
  };
  // The third answer besides 1 for known and 0 for unknown. It is why miss('ml7'.fl1) passes below
  // although ml7 is listed nowhere.
  if (list == List::missiles) return -1;  // a missing table: names not checked
  return kEntries.count({list, std::string(entry)}) != 0 ? 1 : 0;
}

// An empty result means that no fault was found. The texts include spaces, needless parentheses, a
// minus before a parenthesis and a conditional nested in the last branch of another, all of which
// have to be accepted.
TEST(CheckFormula, WhatTheWriterWritesAndLenientSpellingsPass) {
  const formula::StoreRules& skills = formula::skillscode_store().rules;
  for (const char* text : {"skill('sk0'.ln34)", "(dm12*5)/100", "sklvl('sk1'.ln12.lvl)", "min(1,2)", "max(lvl,-3)",
                           "rand(1,lvl*2)", "stat('is3'.accr)", "lvl>3?dm12:ln12", "(lvl<=1)^2", "-(-lvl)",
                           " ( ( lvl ) ) + 3 ", "miss('ml7'.fl1)", "lvl==1?2:lvl!=2?3:4"}) {
    EXPECT_EQ(check::formula_fault(text, skills, has_entry), "") << text;
  }
  // As many negations as a compiled formula may hold, read without running out of stack.
  EXPECT_EQ(check::formula_fault(std::string(100000, '-') + "lvl", skills, has_entry), "");
}

// Positions count characters from 1: in "lvl+3)" the stray parenthesis is character 6. A fault
// found when the text runs out is reported as "at the end" instead.
TEST(CheckFormula, FaultsSayWhereAndWhat) {
  const formula::StoreRules& skills = formula::skillscode_store().rules;
  const formula::StoreRules& items = formula::itemscode_store().rules;
  // The rules are part of the case because the allowed functions depend on the store: skill is a
  // function of skillscode but not of itemscode.
  struct Case {
    const formula::StoreRules& rules;
    std::string text;
    const char* fault;
  };
  // For a quoted key the position is that of the opening quote, 7 in skill('sk9'.ln34); for a code
  // after the dot it is the first letter, 13 in skill('sk0'.zz). The nested case opens 300
  // parentheses and fails at the first one past the limit of 200, character 201. Its text is
  // balanced, so depth is its only fault.
  const Case cases[] = {
      {skills, "(lvl+3", "at the end: expected ')'"},
      {skills, "lvl+3)", "at character 6: expected an operator"},
      {skills, "lvl+", "at the end: expected a number, a name or '('"},
      {skills, "foo(1)", "at character 1: foo is no function of skillscode (min, max, rand, skill, miss, stat, sklvl)"},
      {items, "skill('sk0'.ln34)", "at character 1: skill is no function of itemscode (min, max, rand, stat)"},
      {skills, "skill('sk9'.ln34)", "at character 7: 'sk9' is no skills key"},
      {skills, "skill(sk0.ln34)", "at character 7: expected a quoted skills key as argument 1 of skill"},
      {skills, "skill('sk0'.zz)", "at character 13: zz is no calc code of skillcalc"},
      {skills, "stat('is3'.xyz)", "at character 12: xyz is no stat mode (accr, base or mod)"},
      {skills, "min(1 2)", "at character 7: expected ',' before argument 2 of min"},
      {skills, "lvl+zz*2", "at character 5: zz is no calc code of skillcalc"},
      {skills, "lvl?1", "at the end: expected ':' of the conditional"},
      {skills, "", "an empty formula"},
      {skills, "3abc", "at character 2: expected an operator"},
      {skills, std::string(300, '(') + "lvl" + std::string(300, ')'), "at character 201: nested more than 200 levels deep"},
  };
  for (const Case& c : cases) EXPECT_EQ(check::formula_fault(c.text, c.rules, has_entry), c.fault) << c.text;
}

// ---- The program on folders of tables.

fixture::RunResult run_check(const fs::path& cwd, const std::vector<std::string>& args) {
  // Arguments are passed on as given, and relative paths among them are resolved against cwd.
  return fixture::run_command({TXTREBUILD_CHECK_EXE}, cwd, args, "");
}

// The rebuild's output of the sample set, made once: the tables and the string key files.
const fs::path& sample_output() {
  // Static like the path below, so the folder lasts beyond the first call. It is declared first
  // because the initializer of the path uses it.
  static fixture::TempDir dir;
  // The lambda runs on the first call only; later calls return the same path. The folder is shared
  // between the tests, so a test that edits tables has to copy it first.
  static const fs::path out = [] {
    const fs::path examples = fs::path(TXTREBUILD_SOURCE_DIR) / "examples";
    fs::copy(examples, dir.path() / "examples", fs::copy_options::recursive);
    const fixture::RunResult run = fixture::run_program(
        dir.path(), {"-template", "examples/template", "-bin", "examples/bin", "-output", "txt"});
    // A failed expectation here does not stop the initializer: the path is still returned, and the
    // failure is reported in whichever test made the first call.
    EXPECT_TRUE(fixture::contains(run.console, "success 86!")) << run.console;
    return dir.path() / "txt";
  }();
  return out;
}

// A table of a folder as lines (without their "\r\n"), edited and written back.
struct Lines {
  fs::path path;
  std::vector<std::string> lines;
  // A final "\r\n" adds no empty line: "a\r\nb\r\n" gives the two lines a and b, and writing them
  // back gives the same bytes. A last line without an end is kept and gains one when written.
  explicit Lines(fs::path file) : path(std::move(file)) {
    const std::string text = fixture::read_file(path);
    for (size_t start = 0; start < text.size();) {
      const size_t end = text.find("\r\n", start);
      // When no line end is left, end is npos and the count is huge; substr cuts it to the rest of
      // the text.
      lines.push_back(text.substr(start, end - start));
      start = end == std::string::npos ? text.size() : end + 2;
    }
  }
  // Edits reach the file only here. A temporary writes at the end of its statement, a named object
  // at the end of its block, so a check of the folder must not start before that.
  ~Lines() { fixture::write_file(path, fixture::crlf_lines(lines)); }
  std::vector<std::string> cells(size_t line) const {
    std::vector<std::string> out;
    const std::string& text = lines[line - 1];
    for (size_t start = 0;;) {
      const size_t tab = text.find('\t', start);
      out.push_back(text.substr(start, tab - start));
      if (tab == std::string::npos) return out;
      start = tab + 1;
    }
  }
  // The reverse of cells(): joining what it returned gives the same line again.
  void set_cells(size_t line, const std::vector<std::string>& cells) {
    std::string text;
    for (size_t c = 0; c < cells.size(); ++c) text += (c == 0 ? "" : "\t") + cells[c];
    lines[line - 1] = text;
  }
  // The index counts from 0 and is that of the first header with exactly this text; case matters.
  size_t column(const std::string& header) const {
    const std::vector<std::string> names = cells(1);
    for (size_t c = 0; c < names.size(); ++c) {
      if (names[c] == header) return c;
    }
    // This marks the test as failed but does not leave it, so an index has to be returned; an edit
    // then goes to the first column.
    ADD_FAILURE() << "no column " << header << " in " << path;
    return 0;
  }
  // The cell of a line under a header.
  void set(size_t line, const std::string& header, const std::string& text) {
    std::vector<std::string> row = cells(line);
    row.at(column(header)) = text;
    set_cells(line, row);
  }
  void drop_column(const std::string& header) {
    // Looked up once before the loop: after the first pass the header is gone and could not be
    // found any more.
    const size_t c = column(header);
    for (size_t line = 1; line <= lines.size(); ++line) {
      std::vector<std::string> row = cells(line);
      // A row that ends before the column has nothing to drop and keeps its cells.
      if (c < row.size()) row.erase(row.begin() + static_cast<std::ptrdiff_t>(c));
      set_cells(line, row);
    }
  }
};

// The findings file of a check of the folder: its lines after the header.
struct Checked {
  // The tests expect 0 for a folder without findings, 1 when there are findings and 2 for an
  // error.
  int status;
  std::string console;
  std::vector<std::string> findings;
};
// The relative name puts the findings file into cwd, outside the checked folder, so checking the
// shared sample output adds nothing to it.
Checked check_folder(const fs::path& cwd, const fs::path& folder) {
  const fixture::RunResult run = run_check(cwd, {folder.string(), "findings.txt"});
  Checked checked{run.exit_status, run.console, {}};
  const std::string text = fixture::read_file(cwd / "findings.txt");
  // These seven columns are the shape of the expected lines below. The header is checked here once
  // and left out of the returned findings.
  EXPECT_TRUE(text.starts_with("table\tline\trow\tcolumn\tvalue\tfinding\tdetail\r\n")) << text;
  for (size_t start = text.find("\r\n") + 2; start < text.size();) {
    const size_t end = text.find("\r\n", start);
    checked.findings.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return checked;
}

TEST(Check, TheRebuildsOwnOutputChecksClean) {
  fixture::TempDir work;
  // The sample is checked in place without a copy, since this test edits nothing.
  const Checked checked = check_folder(work.path(), sample_output());
  EXPECT_EQ(checked.status, 0) << checked.console;
  // The message after the macro is evaluated only on failure, that is when there is a finding, so
  // front() is not called on an empty list.
  EXPECT_TRUE(checked.findings.empty()) << checked.findings.front();
  EXPECT_EQ(checked.console,
            "total: tables checked 85, with findings 0; findings 0\r\nfindings written to findings.txt\r\n");
}

// Each fault is planted in its own copy of the clean sample. The whole list of findings is
// compared, so a finding too many fails the test just like one that is absent.
TEST(Check, EachPlantedFaultIsFoundAndNothingElse) {
  // The function gets the copied folder and edits its tables through Lines, whose objects have all
  // been written back by the time it returns.
  struct Fault {
    const char* name;
    std::function<void(const fs::path&)> plant;
    std::vector<std::string> findings;
  };
  const std::string skills_names = "(min, max, rand, skill, miss, stat, sklvl)";
  const Fault faults[] = {
      {"a code in another case",
       [](const fs::path& dir) { Lines(dir / "weapons.txt").set(2, "type", "Axe"); },
       {"weapons.txt\t2\thax\ttype\tAxe\tunknown code\tAxe: no row of itemtypes.txt has this Code; nearest: axe"}},
      {"a trailing space",
       [](const fs::path& dir) { Lines(dir / "weapons.txt").set(3, "type", "axe "); },
       {"weapons.txt\t3\taxe\ttype\taxe \tunknown code\taxe : no row of itemtypes.txt has this Code; nearest: axe"}},
      {"a removed provider row",
       [](const fs::path& dir) {
         // The finding is expected not in this table but in misc.txt, where a row still refers to
         // the removed code.
         Lines types(dir / "itemtypes.txt");
         types.lines.erase(types.lines.begin() + 6);  // line 7, the elixirs
       },
       {"misc.txt\t2\tmi0\ttype\telix\tunknown code\telix: no row of itemtypes.txt has this Code"}},
      {"a string key gone",
       [](const fs::path& dir) {
         // As with the provider row, the fault shows where the key is used: in montype.txt, not in
         // the edited key file.
         Lines keys(dir / "patchstring.txt");
         keys.lines.erase(keys.lines.begin() + 4);  // line 5, PatchBoss
       },
       {"montype.txt\t6\tmt4\tstrsing\tPatchBoss\tunknown string key\tPatchBoss: no string key file has this key"}},
      {"256 in an unsigned 8-bit field, -1 in another",
       [](const fs::path& dir) {
         // The accepted range joins the signed and the unsigned reading of 8 bits, -128 to 255. So
         // -1 passes without a finding, while 256 needs a ninth bit and its low 8 bits are 0, the
         // value named in the finding.
         Lines weapons(dir / "weapons.txt");
         weapons.set(2, "rarity", "256");
         weapons.set(3, "rarity", "-1");
       },
       {"weapons.txt\t2\thax\trarity\t256\tnumber\tdoes not fit the 8-bit field (-128 to 255): the game would hold 0"}},
      {"a five-letter code in a four-byte field",
       [](const fs::path& dir) { Lines(dir / "weapons.txt").set(2, "alternateGfx", "haxxe"); },
       {"weapons.txt\t2\thax\talternateGfx\thaxxe\ttoo long\t5 characters in a 4-byte field: the game keeps \"haxx\""}},
      {"a formula with a bad name and one with a missing parenthesis",
       [](const fs::path& dir) {
         // Both cells are in one row, which shows that each formula gets a finding of its own.
         Lines skills(dir / "skills.txt");
         skills.set(2, "prgcalc1", "skil('sk0'.ln34)");
         skills.set(2, "prgcalc2", "skill('sk0'.ln34");
       },
       {"skills.txt\t2\tsk0\tprgcalc1\tskil('sk0'.ln34)\tformula\tskillscode formula: at character 1: skil is no "
        "function of skillscode " + skills_names,
        "skills.txt\t2\tsk0\tprgcalc2\tskill('sk0'.ln34\tformula\tskillscode formula: at the end: expected ')' after "
        "the arguments of skill"}},
      {"a code defined twice",
       [](const fs::path& dir) {
         Lines weapons(dir / "weapons.txt");
         weapons.lines.push_back(weapons.lines[1]);
       },
       {"weapons.txt\t6\thax\tcode\thax\tduplicate code\thax: also the code of line 2 of weapons.txt; only the first "
        "row can be referred to"}},
      {"a renamed and a dropped column",
       [](const fs::path& dir) {
         Lines weapons(dir / "weapons.txt");
         weapons.drop_column("maxdam");
         weapons.set(1, "mindam", "MinDam");
       },
       {"weapons.txt\t1\t\tMinDam\t\tunknown column\tneither stored nor known in this table: the game ignores it; "
        "nearest: mindam",
        "weapons.txt\t1\t\tmindam\t\tmissing column\tthe table stores this column; without it every row gets 0 or an "
        "empty text there",
        "weapons.txt\t1\t\tmaxdam\t\tmissing column\tthe table stores this column; without it every row gets 0 or an "
        "empty text there"}},
      {"a treasure class renamed, a recipe's qualifier misspelt",
       [](const fs::path& dir) {
         // Each temporary is written back at the end of its own statement. The finding of
         // cubemain.txt comes first although it is planted second: the order is that of the
         // tables, not of the edits.
         Lines(dir / "monstats.txt").set(2, "TreasureClass1", "Act 1 Jonk");
         Lines(dir / "cubemain.txt").set(3, "input 1", "\"hax,ethx\"");
       },
       {"cubemain.txt\t3\tcm1\tinput 1\t\"hax,ethx\"\tunknown code\tethx: no qualifier of a recipe input is spelled so",
        "monstats.txt\t2\tms0\tTreasureClass1\tAct 1 Jonk\tunknown code\tAct 1 Jonk: no row of TreasureClassEx.txt has "
        "this Treasure Class; nearest: Act 1 Junk"}},
      {"an over-long row",
       [](const fs::path& dir) {
         Lines weapons(dir / "weapons.txt");
         // One cell is added to a full row of 165, which makes 166. The finding is about the row
         // as a whole, so its column and value are empty.
         weapons.lines[2] += "\textra";
       },
       {"weapons.txt\t3\taxe\t\t\trow shape\t166 cells under a header of 165: the cells past the header are dropped"}},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.name);
    fixture::TempDir work;
    // The sample is shared by all tests, so the fault goes into a copy.
    fs::copy(sample_output(), work.path() / "txt", fs::copy_options::recursive);
    fault.plant(work.path() / "txt");
    const Checked checked = check_folder(work.path(), work.path() / "txt");
    EXPECT_EQ(checked.status, 1) << checked.console;
    EXPECT_EQ(checked.findings, fault.findings);
  }
}

}  // namespace

namespace {

// The file of string keys and the table of codes are treated differently: without the first,
// string key columns are skipped with a note, while codes of the second are reported as unknown
// where other tables use them.
TEST(Check, AMissingTableAndMissingKeyFilesAreNotesAndItsCodesUnknownOncePerColumn) {
  fixture::TempDir work;
  fs::copy(sample_output(), work.path() / "txt", fs::copy_options::recursive);
  fs::remove(work.path() / "txt" / "itemtypes.txt");
  // One absent key file is enough to turn the check of string keys off. That is why each finding
  // below can be required to be an unknown code.
  fs::remove(work.path() / "txt" / "expansionstring.txt");
  const Checked checked = check_folder(work.path(), work.path() / "txt");
  EXPECT_EQ(checked.status, 1);
  const std::string txt = (work.path() / "txt").string();
  EXPECT_TRUE(checked.console.starts_with(
      "no expansionstring.txt in " + txt + ": string key columns not checked\r\nno itemtypes.txt in " + txt +
      " (its codes count as unknown where other tables refer to them)\r\n"))
      << checked.console;
  // The loop below would pass without testing a thing if the list were empty, so the test stops
  // here in that case.
  ASSERT_FALSE(checked.findings.empty());
  // Holds the table and column of each finding seen so far. Inserting a pair a second time returns
  // false, which shows that a column was reported more than once.
  std::set<std::pair<std::string, std::string>> columns;
  for (const std::string& line : checked.findings) {
    std::vector<std::string> fields;
    for (size_t start = 0;;) {
      const size_t tab = line.find('\t', start);
      fields.push_back(line.substr(start, tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    // Stops the test before fields 5 and 6 are read from a line that is too short.
    ASSERT_EQ(fields.size(), 7U) << line;
    EXPECT_EQ(fields[5], "unknown code") << line;
    EXPECT_TRUE(fields[6].starts_with("no itemtypes.txt (Code) in the folder")) << line;
    EXPECT_TRUE(columns.emplace(fields[0], fields[3]).second) << "said twice: " << line;
  }
  // The type column of weapons.txt refers to the removed table, so it has to be among the reported
  // ones.
  EXPECT_TRUE(columns.count({"weapons.txt", "type"}) == 1);
}

// Status 2 keeps errors apart from 1, which means that the check ran and found something.
TEST(Check, ErrorsExitWithTwoAndWriteNothing) {
  fixture::TempDir work;
  fs::copy(sample_output(), work.path() / "txt", fs::copy_options::recursive);
  // Only the start of the console is compared, as the usage text may go on after its first line.
  struct Case {
    std::vector<std::string> args;
    std::string console_start;
  };
  // The last three cases name an output that is a folder, one of the checked tables, or the same
  // file for both the report and the findings.
  const Case cases[] = {
      {{"missing"}, "cannot read folder missing: no such folder\r\n"},
      {{}, "usage: txtrebuild-check [--html REPORT] TXT_DIR [FINDINGS_FILE]\r\n"},
      {{"txt", "a", "b"}, "usage: txtrebuild-check"},
      {{"--html"}, "usage: txtrebuild-check"},
      {{"txt", "txt"}, "cannot write findings file txt: it is a folder\r\n"},
      {{"txt", "txt/weapons.txt"}, "cannot write findings file txt/weapons.txt: it is the table weapons.txt of the folder\r\n"},
      {{"--html", "f.txt", "txt", "f.txt"}, "cannot write report f.txt: it is the findings file\r\n"},
  };
  for (const Case& c : cases) {
    const fixture::RunResult run = run_check(work.path(), c.args);
    EXPECT_EQ(run.exit_status, 2) << run.console;
    EXPECT_TRUE(run.console.starts_with(c.console_start)) << run.console;
    // The first name is the default findings file and the second the one given in the last case;
    // neither may appear after a refused run.
    EXPECT_FALSE(fs::exists(work.path() / "findings.txt"));
    EXPECT_FALSE(fs::exists(work.path() / "f.txt"));
  }
  // This table was named as the findings file in one of the cases, so its bytes are compared with
  // the sample.
  EXPECT_EQ(fixture::read_file(work.path() / "txt" / "weapons.txt"), fixture::read_file(sample_output() / "weapons.txt"));
  EXPECT_EQ(run_check(work.path(), {"--version"}).console, "txtrebuild-check " TXTREBUILD_VERSION "\r\n");
}

TEST(Check, WhatSpreadsheetsAndTheGameAllowPasses) {
  fixture::TempDir work;
  fs::copy(sample_output(), work.path() / "txt", fs::copy_options::recursive);
  const fs::path txt = work.path() / "txt";
  {
    Lines monsters(txt / "monstats.txt");
    monsters.set(2, "TreasureClass1", "weap27");  // a class the game makes from an item type
    monsters.set(3, "TreasureClass1", "\"Act 1 Good\"");  // quoted by a spreadsheet
  }
  {
    Lines skills(txt / "skills.txt");
    skills.set(2, "prgcalc1", "\"( skill( 'sk0' . ln34 ) )\"");  // quoted, spaces, parentheses
  }
  {
    Lines weapons(txt / "weapons.txt");
    // The number cell is read without its spaces and its plus sign, so this is 3 and fits the
    // field.
    weapons.set(2, "rarity", " +3 ");  // spaces and a sign around a number
    weapons.lines[0] += "\t*my notes";  // a comment column
    weapons.lines[1] += "\tkeep the axe";
    weapons.lines.insert(weapons.lines.begin() + 2, "");  // a blank row
  }
  // The qualifiers eth, qty=2 and upg are accepted here, unlike ethx in the planted fault above.
  Lines(txt / "cubemain.txt").set(3, "input 1", "\"hax,eth,qty=2,upg\"");
  const Checked checked = check_folder(work.path(), txt);
  EXPECT_EQ(checked.status, 0) << checked.console;
  EXPECT_TRUE(checked.findings.empty()) << checked.findings.front();
}

// A folder with a fault of each kind in weapons.txt and one in skills.txt.
fs::path planted_folder(const fs::path& root) {
  fs::copy(sample_output(), root / "txt", fs::copy_options::recursive);
  Lines weapons(root / "txt" / "weapons.txt");
  weapons.set(2, "type", "Axe");
  weapons.set(2, "rarity", "300");
  // Nine characters in a field of four bytes. The markup characters and the space at the end are
  // there for the page, which has to show them as text.
  weapons.set(3, "alternateGfx", "<b>&amp; ");
  weapons.lines[3] += "\textra";
  Lines(root / "txt" / "skills.txt").set(2, "prgcalc1", "(lvl");
  // The first Lines object is still alive here and is written back when the function returns,
  // before the caller can run the check.
  return root / "txt";
}

TEST(CheckHtml, EveryFindingIsARowOfThePageAndThePageIsTheSameForTheSameFolder) {
  fixture::TempDir work;
  const fs::path txt = planted_folder(work.path());
  // Status 1 is expected, as the folder has findings, and the page is written all the same. The
  // test stops here otherwise, since there would be no page to read.
  ASSERT_EQ(run_check(work.path(), {"--html", "page.html", txt.string()}).exit_status, 1);
  const std::string page = fixture::read_file(work.path() / "page.html");
  ASSERT_EQ(run_check(work.path(), {"--html", "again.html", txt.string()}).exit_status, 1);
  // Two runs over an unchanged folder have to give the same bytes, so a page must not depend on
  // its own file name or on the time it was made.
  EXPECT_EQ(fixture::read_file(work.path() / "again.html"), page);
  EXPECT_EQ(page.find("http"), page.find("http://www.w3.org"));  // nothing loaded from elsewhere
  // The same folder is checked again without a page, to get the findings that its rows are
  // compared with.
  const Checked checked = check_folder(work.path(), txt);
  ASSERT_EQ(checked.findings.size(), 5U);
  size_t rows = 0;
  for (size_t at = page.find("<tr class=\"finding\""); at != std::string::npos;
       at = page.find("<tr class=\"finding\"", at + 1)) {
    // A view into the page text up to the closing bracket of the tag, so attributes are looked up
    // in this row only.
    const std::string_view tag(page.data() + at, page.find('>', at) - at + 1);
    // Row n of the page is compared with finding n, so the order has to agree as well. A page with
    // more rows than findings makes at() throw.
    const std::string& line = checked.findings.at(rows++);
    const std::string expected = pages::attribute(tag, "data-table") + "\t" + pages::attribute(tag, "data-line");
    EXPECT_TRUE(line.starts_with(expected)) << line;
    EXPECT_NE(line.find("\t" + pages::attribute(tag, "data-finding") + "\t"), std::string::npos) << line;
  }
  // Catches the opposite case, a page with fewer rows than findings, which the loop alone would
  // accept.
  EXPECT_EQ(rows, checked.findings.size());
  // The value with markup characters and an end space is escaped and marked.
  EXPECT_NE(page.find("&lt;b&gt;&amp;amp;<span class=\"m\""), std::string::npos);
}

TEST(CheckHtmlBrowser, ThePageAsTheBrowserBuildsItAndFiltered) {
  const std::string chromium = pages::find_chromium();
  // A skip leaves the test at once and counts as neither passed nor failed.
  if (chromium.empty()) GTEST_SKIP() << "no chromium found (on PATH or TXTREBUILD_CHROMIUM): browser tests skipped";
  fixture::TempDir work;
  const fs::path txt = planted_folder(work.path());
  ASSERT_EQ(run_check(work.path(), {"--html", "page.html", txt.string()}).exit_status, 1);
  const pages::Browsed browsed = pages::browse(chromium, work.path(), pages::file_url(work.path() / "page.html"));
  pages::expect_script_ran(browsed);
  // Collected from the document the browser built, not from the file, so the rows are seen as they
  // stand after loading.
  std::vector<std::string> seen;
  for (size_t at = browsed.dom.find("<tr class=\"finding\""); at != std::string::npos;
       at = browsed.dom.find("<tr class=\"finding\"", at + 1)) {
    const std::string_view tag(browsed.dom.data() + at, browsed.dom.find('>', at) - at + 1);
    seen.push_back(pages::attribute(tag, "data-table") + " " + pages::attribute(tag, "data-line") + " " +
                   pages::attribute(tag, "data-column") + " " + pages::attribute(tag, "data-finding"));
  }
  // The order is by table, then by line. The two spaces before "row shape" stand around an empty
  // column, since that finding belongs to the whole row.
  const std::vector<std::string> expected = {
      "skills.txt 2 prgcalc1 formula", "weapons.txt 2 type unknown code", "weapons.txt 2 rarity number",
      "weapons.txt 3 alternateGfx too long", "weapons.txt 4  row shape"};
  EXPECT_EQ(seen, expected);
  // Filtered by a table's name: its section shown, the other hidden.
  const pages::Browsed filtered =
      pages::browse(chromium, work.path(), pages::file_url(work.path() / "page.html") + "?filter=skills");
  pages::expect_script_ran(filtered);
  // An attribute without a value is written out by the browser with an empty one, hence the
  // hidden="" searched for here.
  EXPECT_NE(filtered.dom.find("<section id=\"weapons.txt\" hidden=\"\">"), std::string::npos);
  // The tag has to close right after the id, so this also proves that the section has no hidden
  // attribute.
  EXPECT_NE(filtered.dom.find("<section id=\"skills.txt\">"), std::string::npos);
}

}  // namespace
