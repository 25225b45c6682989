// Cells compared by what the game compiles them to: the canonical form of formulas, and
// txtrebuild-changes and txtrebuild-merge end to end on hand-made tables of each kind of column
// (a number field, a code column and its providing table, a formula, a column and a table the
// modules do not know), with and without --exact; then the rebuild's own output with every number
// cell re-spelled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "compiled_value.h"
#include "formula_check.h"
#include "support/fixture.h"
#include "support/in_process.h"

namespace fs = std::filesystem;

namespace {

using Files = fixture::FolderFiles;
// Each string given gets its own line end, the last one included, which is why further console
// text can be added straight after the result.
const auto& lines = fixture::crlf_lines;

// The arguments are taken by value, so putting --exact in front changes only this call's copy. It
// has to be in front because the folder names follow the other options. Relative paths in the
// arguments are read from cwd.
fixture::RunResult run(const char* program, const fs::path& cwd, std::vector<std::string> args, bool exact) {
  if (exact) args.insert(args.begin(), "--exact");
  return fixture::run_command({program}, cwd, args, "");
}

// Each pair is brought to canonical form and the two texts are compared. No formula is evaluated,
// so two that give the same number can still differ, as min(1,2) and min(2,1) do.
TEST(Respelled, FormulasReadAlikeWhateverTheirSpacesAndParentheses) {
  // The rules belong to one store, and a formula is read under them: skill() is known here, while
  // nofunction() below is refused.
  const formula::StoreRules& skills = check::store_rules(FormulaStore::skillscode);
  struct Case {
    const char* first;
    const char* second;
    bool same;
  };
  // The pairs that differ are those where parentheses move the grouping. 1-2-3 groups from the
  // left, so it equals (1-2)-3, which is -4, and not 1-(2-3), which is 2. In the same way -(1+2)
  // is -3 but -1+2 is 1.
  const Case cases[] = {
      {"skill('sk0'.ln34)", "skill ( 'sk0' . ln34 )", true},
      {"(1+2)*3", "( 1 + 2 ) * (3)", true},
      {"1+2*3", "1+(2*3)", true},
      {"1-2-3", "(1-2)-3", true},
      {"1-2-3", "1-(2-3)", false},
      {"1+2*3", "(1+2)*3", false},
      {"-(1)+2", "-1+2", true},
      {"-(1+2)", "-1+2", false},
      {"a<b?1:2", "((a<b))?(1):2", true},
      {"min(1,2)", "min(2,1)", false},
      {"007", "7", false},  // numbers as written
  };
  std::string first, second;
  for (const Case& c : cases) {
    ASSERT_TRUE(check::canonical_formula(c.first, skills, first)) << c.first;
    ASSERT_TRUE(check::canonical_formula(c.second, skills, second)) << c.second;
    // The comparison has to come before the next call, which reuses second for its output.
    EXPECT_EQ(first == second, c.same) << c.first << " / " << c.second << ": " << first << " / " << second;
    // The canonical form reads as itself.
    ASSERT_TRUE(check::canonical_formula(std::string(first), skills, second)) << first;
    // If a second pass altered the text, equality would depend on how often a formula had been
    // through the function.
    EXPECT_EQ(second, first);
  }
  // The comma runs the call first and then hands over the text it stored in first. Each operation
  // gets its own parentheses, the outermost too, so grouping is spelled out and never left to
  // precedence.
  EXPECT_EQ((check::canonical_formula("(1+2)*3", skills, first), first), "((1+2)*3)");
  // In order: a parenthesis never closed, two numbers with no operator between them, no text at
  // all, and a function the rules do not have. Each must be refused, since a cell that cannot be
  // read is compared by its bytes.
  for (const char* unreadable : {"skill('sk0'.ln34", "1 2", "", "nofunction(1)"}) {
    EXPECT_FALSE(check::canonical_formula(unreadable, skills, first)) << unreadable;
  }
}

// The tables both programs are given: BASE (also BEFORE) and a version that only re-spells
// (RESPELLED, also AFTER and MINE), and one that changes (THEIRS).
const Files kBase = {
    {"weapons.txt",
     "name\tcode\trarity\ttype\tnotes\r\nAxe\taxe\t\taxe\t7\r\nBow\tbow\t7\tbow\t\r\nClub\tclb\t255\taxe\t0\r\n"
     "Dart\tdrt\t3\taxe\t\r\n"},
    {"itemtypes.txt", "ItemType\tCode\r\nAxe\taxe\r\nBow\tbow\r\n"},
    {"skills.txt", "skill\tprgcalc1\r\ns1\tskill('sk0'.ln34)\r\ns2\t(1+2)*3\r\ns3\t1+2*3\r\ns4\tskill('sk0'.ln34\r\n"},
    {"notes.txt", "k\tv\r\na\t\r\n"},
};
// The tables stand in the same order as in kBase, because the tests pick single ones by index and
// expect both sides to be the same table. In a byte 259 would wrap to 3, the very value Dart had,
// yet it must still count as a change. The space after Club's "axe" counts too: only the list's
// own Code column drops it.
const Files kRespelled = {
    // rarity: "" = 0, 7 = +007, 255 = -1 in a byte, 3 and 259 are not (259 does not fit);
    // type: "axe" quoted names the same entry; "bow" is a code AFTER's list no longer has;
    // notes: a column the layout does not know.
    {"weapons.txt",
     "name\tcode\trarity\ttype\tnotes\r\nAxe\taxe\t0\t\"axe\"\t007\r\nBow\tbow\t+007\t\"bow\"\t\r\nClub\tclb\t-1\taxe "
     "\t\r\nDart\tdrt\t259\taxe\t\r\n"},
    // The list drops the Code's trailing space; "bows" is another code.
    {"itemtypes.txt", "ItemType\tCode\r\nAxe\taxe \r\nBow\tbows\r\n"},
    // Spaces and parentheses; a formula that reads otherwise; one that does not read.
    {"skills.txt",
     "skill\tprgcalc1\r\ns1\tskill ( 'sk0' . ln34 )\r\ns2\t( 1 + 2 ) * (3)\r\ns3\t(1+2)*3\r\ns4\tskill('sk0' .ln34\r\n"},
    // A table the modules do not know.
    {"notes.txt", "k\tv\r\na\t0\r\n"},
};

TEST(Respelled, ChangesLeaveOutCellsTheGameCompilesAlike) {
  // What one run must print and the change list it must write, line by line, without line ends.
  struct Mode {
    bool exact;
    std::vector<std::string> console;
    std::vector<std::string> changes;
  };
  // The two modes split the same 16 differing cells in different ways. By value, 9 are changed and
  // 7 re-spelled; with --exact all 16 are changed and the re-spelled count is not printed. For
  // weapons.txt that is 5 + 4 against 9. A row counts as changed only if one of its cells does, so
  // the total of rows goes from 8 to 11. A cell added to the tables above has to be added to both
  // modes here.
  const Mode modes[] = {
      {false,
       {"itemtypes.txt: cells changed 1; rows changed 1, added 0, removed 0; columns added 0, removed 0; re-spelled 1",
        "notes.txt: cells changed 1; rows changed 1, added 0, removed 0; columns added 0, removed 0; re-spelled 0",
        "skills.txt: cells changed 2; rows changed 2, added 0, removed 0; columns added 0, removed 0; re-spelled 2",
        "weapons.txt: cells changed 5; rows changed 4, added 0, removed 0; columns added 0, removed 0; re-spelled 4",
        "total: tables changed 4 of 4, only in one folder 0; cells changed 9; rows changed 8, added 0, removed 0; "
        "columns added 0, removed 0; re-spelled 7",
        "changes written to changes.txt"},
       {"table\trow\tcolumn\tbefore\tafter", "itemtypes.txt\tBow\tCode\tbow\tbows", "notes.txt\ta\tv\t\t0",
        "skills.txt\ts3\tprgcalc1\t1+2*3\t(1+2)*3", "skills.txt\ts4\tprgcalc1\tskill('sk0'.ln34\tskill('sk0' .ln34",
        "weapons.txt\tAxe\tnotes\t7\t007", "weapons.txt\tBow\ttype\tbow\t\"bow\"", "weapons.txt\tClub\ttype\taxe\taxe ",
        "weapons.txt\tClub\tnotes\t0\t", "weapons.txt\tDart\trarity\t3\t259"}},
      {true,
       {"itemtypes.txt: cells changed 2; rows changed 2, added 0, removed 0; columns added 0, removed 0",
        "notes.txt: cells changed 1; rows changed 1, added 0, removed 0; columns added 0, removed 0",
        "skills.txt: cells changed 4; rows changed 4, added 0, removed 0; columns added 0, removed 0",
        "weapons.txt: cells changed 9; rows changed 4, added 0, removed 0; columns added 0, removed 0",
        "total: tables changed 4 of 4, only in one folder 0; cells changed 16; rows changed 11, added 0, removed 0; "
        "columns added 0, removed 0",
        "changes written to changes.txt"},
       {"table\trow\tcolumn\tbefore\tafter", "itemtypes.txt\tAxe\tCode\taxe\taxe ", "itemtypes.txt\tBow\tCode\tbow\tbows",
        "notes.txt\ta\tv\t\t0", "skills.txt\ts1\tprgcalc1\tskill('sk0'.ln34)\tskill ( 'sk0' . ln34 )",
        "skills.txt\ts2\tprgcalc1\t(1+2)*3\t( 1 + 2 ) * (3)", "skills.txt\ts3\tprgcalc1\t1+2*3\t(1+2)*3",
        "skills.txt\ts4\tprgcalc1\tskill('sk0'.ln34\tskill('sk0' .ln34", "weapons.txt\tAxe\trarity\t\t0",
        "weapons.txt\tAxe\ttype\taxe\t\"axe\"", "weapons.txt\tAxe\tnotes\t7\t007", "weapons.txt\tBow\trarity\t7\t+007",
        "weapons.txt\tBow\ttype\tbow\t\"bow\"", "weapons.txt\tClub\trarity\t255\t-1",
        "weapons.txt\tClub\ttype\taxe\taxe ", "weapons.txt\tClub\tnotes\t0\t", "weapons.txt\tDart\trarity\t3\t259"}},
  };
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.exact ? "--exact" : "by what the game compiles");
    fixture::TempDir root;
    fixture::write_folder(root / "before", kBase);
    fixture::write_folder(root / "after", kRespelled);
    // No name is given for the change list, so it is written as changes.txt in the working
    // directory, where it is read back below.
    const fixture::RunResult result =
        run(TXTREBUILD_CHANGES_EXE, root.path(), {"--html", "page.html", "before", "after"}, mode.exact);
    // Differences between the folders are no failure: the status is 0 although cells changed.
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.console, lines(mode.console) + "report written to page.html\r\n");
    EXPECT_EQ(fixture::read_file(root / "changes.txt"), lines(mode.changes));
    const std::string page = fixture::read_file(root / "page.html");
    // The report has its re-spelled column exactly when the console has the count, so --exact must
    // remove both.
    EXPECT_EQ(page.find("<th>re-spelled</th>") != std::string::npos, !mode.exact);
  }
  // Without the providing table a code column compares by its bytes.
  fixture::TempDir root;
  // Only weapons.txt is written, so there is no itemtypes.txt in which to look up the codes. The
  // quoted axe, re-spelled in the run above, is then a change.
  fixture::write_folder(root / "before", {kBase[0]});
  fixture::write_folder(root / "after", {kRespelled[0]});
  run(TXTREBUILD_CHANGES_EXE, root.path(), {"before", "after"}, false);
  EXPECT_NE(fixture::read_file(root / "changes.txt").find("weapons.txt\tAxe\ttype\taxe\t\"axe\"\r\n"), std::string::npos);
  // A formula longer than the game's cell compares by its bytes.
  std::string sum = "1";
  while (sum.size() < 1030) sum += "+1";
  // The sum grows two characters at a time from one, so it stops at 1031. Cutting it at 999, an
  // odd length, leaves a 1 at the end and so a whole formula. AFTER adds one space to each: s2 is
  // short enough to be read and counts as re-spelled, while s1 is too long and counts as changed.
  fixture::write_folder(root / "long-before", {{"skills.txt", "skill\tprgcalc1\r\ns1\t" + sum + "\r\ns2\t" +
                                                                   sum.substr(0, 999) + "\r\n"}});
  fixture::write_folder(root / "long-after", {{"skills.txt", "skill\tprgcalc1\r\ns1\t" + sum + " \r\ns2\t" +
                                                                  sum.substr(0, 999) + " \r\n"}});
  const fixture::RunResult long_formulas = run(TXTREBUILD_CHANGES_EXE, root.path(), {"long-before", "long-after"}, false);
  EXPECT_TRUE(fixture::contains(long_formulas.console, "cells changed 1; rows changed 1, added 0, removed 0; columns "
                                                       "added 0, removed 0; re-spelled 1\r\n"))
      << long_formulas.console;
}

TEST(Respelled, AMergeSideThatOnlyReSpellsHasNotChangedTheCell) {
  // MINE only re-spells BASE; THEIRS changes the numbers and formulas MINE re-spelled, and a
  // column and a table the modules do not know.
  const Files theirs = {
      {"weapons.txt",
       "name\tcode\trarity\ttype\tnotes\r\nAxe\taxe\t5\taxe\t8\r\nBow\tbow\t9\tbow\t\r\nClub\tclb\t255\taxe\t0\r\n"
       "Dart\tdrt\t3\taxe\t\r\n"},
      kBase[1],
      {"skills.txt", "skill\tprgcalc1\r\ns1\tskill('sk0'.ln35)\r\ns2\t(1+2)*4\r\ns3\t1+2*3\r\ns4\tskill('sk0'.ln34\r\n"},
      {"notes.txt", "k\tv\r\na\t1\r\n"},
  };
  // The console text, two of the merged tables byte for byte, and the conflict list that one mode
  // must give.
  struct Mode {
    bool exact;
    std::vector<std::string> console;
    std::string weapons;
    std::string skills;
    std::vector<std::string> conflicts;
  };
  // MINE re-spells 7 cells, and THEIRS changes 4 of those: two rarities and two formulas. By value
  // these 4 come from THEIRS without a conflict. With --exact they turn into conflicts, 2 + 4 = 6,
  // and the other 3 count as taken from MINE, 7 + 3 = 10. The conflicts in both modes are the two
  // cells the modules have no rule for, Axe's notes and the one in notes.txt. A conflicting cell
  // holds MINE's bytes in the merged table.
  const Mode modes[] = {
      {false,
       {"itemtypes.txt: from mine 1 cells, from theirs 0 cells; rows added 0, removed 0; columns added 0, removed 0; "
        "conflicts 0; re-spelled 1",
        "notes.txt: from mine 0 cells, from theirs 0 cells; rows added 0, removed 0; columns added 0, removed 0; "
        "conflicts 1; re-spelled 0",
        "skills.txt: from mine 2 cells, from theirs 2 cells; rows added 0, removed 0; columns added 0, removed 0; "
        "conflicts 0; re-spelled 2",
        "weapons.txt: from mine 4 cells, from theirs 2 cells; rows added 0, removed 0; columns added 0, removed 0; "
        "conflicts 1; re-spelled 4",
        "total: tables merged 4, from one side only 0; from mine 7 cells, from theirs 4 cells; rows added 0, removed "
        "0; columns added 0, removed 0; conflicts 2; re-spelled 7",
        "tables written to out", "conflicts written to conflicts.txt"},
       // THEIRS's numbers where MINE re-spelled them, MINE's bytes where THEIRS kept BASE's value.
       "name\tcode\trarity\ttype\tnotes\r\nAxe\taxe\t5\t\"axe\"\t007\r\nBow\tbow\t9\t\"bow\"\t\r\nClub\tclb\t-1\taxe "
       "\t\r\nDart\tdrt\t259\taxe\t\r\n",
       "skill\tprgcalc1\r\ns1\tskill('sk0'.ln35)\r\ns2\t(1+2)*4\r\ns3\t(1+2)*3\r\ns4\tskill('sk0' .ln34\r\n",
       {"table\trow\tcolumn\tbase\tmine\ttheirs\tnote\ttake\tvalue", "notes.txt\ta\tv\t\t0\t1\t\t\t",
        "weapons.txt\tAxe\tnotes\t7\t007\t8\t\t\t"}},
      {true,
       {"itemtypes.txt: from mine 2 cells, from theirs 0 cells; rows added 0, removed 0; columns added 0, removed 0; "
        "conflicts 0",
        "notes.txt: from mine 0 cells, from theirs 0 cells; rows added 0, removed 0; columns added 0, removed 0; "
        "conflicts 1",
        "skills.txt: from mine 2 cells, from theirs 0 cells; rows added 0, removed 0; columns added 0, removed 0; "
        "conflicts 2",
        "weapons.txt: from mine 6 cells, from theirs 0 cells; rows added 0, removed 0; columns added 0, removed 0; "
        "conflicts 3",
        "total: tables merged 4, from one side only 0; from mine 10 cells, from theirs 0 cells; rows added 0, removed "
        "0; columns added 0, removed 0; conflicts 6",
        "tables written to out", "conflicts written to conflicts.txt"},
       "name\tcode\trarity\ttype\tnotes\r\nAxe\taxe\t0\t\"axe\"\t007\r\nBow\tbow\t+007\t\"bow\"\t\r\nClub\tclb\t-1\taxe "
       "\t\r\nDart\tdrt\t259\taxe\t\r\n",
       "skill\tprgcalc1\r\ns1\tskill ( 'sk0' . ln34 )\r\ns2\t( 1 + 2 ) * (3)\r\ns3\t(1+2)*3\r\ns4\tskill('sk0' .ln34\r\n",
       {"table\trow\tcolumn\tbase\tmine\ttheirs\tnote\ttake\tvalue", "notes.txt\ta\tv\t\t0\t1\t\t\t",
        "skills.txt\ts1\tprgcalc1\tskill('sk0'.ln34)\tskill ( 'sk0' . ln34 )\tskill('sk0'.ln35)\t\t\t",
        "skills.txt\ts2\tprgcalc1\t(1+2)*3\t( 1 + 2 ) * (3)\t(1+2)*4\t\t\t",
        "weapons.txt\tAxe\trarity\t\t0\t5\t\t\t", "weapons.txt\tAxe\tnotes\t7\t007\t8\t\t\t",
        "weapons.txt\tBow\trarity\t7\t+007\t9\t\t\t"}},
  };
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.exact ? "--exact" : "by what the game compiles");
    fixture::TempDir root;
    fixture::write_folder(root / "base", kBase);
    fixture::write_folder(root / "mine", kRespelled);
    fixture::write_folder(root / "theirs", theirs);
    // The order of the folders matters: the common ancestor, then MINE, THEIRS and the folder to
    // write.
    const fixture::RunResult result =
        run(TXTREBUILD_MERGE_EXE, root.path(), {"--html", "page.html", "base", "mine", "theirs", "out"}, mode.exact);
    // Conflicts remain in both modes, so the status is 1, though the merged tables are written all
    // the same.
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.console, lines(mode.console) + "report written to page.html\r\n");
    EXPECT_EQ(fixture::read_file(root / "out/weapons.txt"), mode.weapons);
    EXPECT_EQ(fixture::read_file(root / "out/skills.txt"), mode.skills);
    EXPECT_EQ(fixture::read_file(root / "conflicts.txt"), lines(mode.conflicts));
    EXPECT_EQ(fixture::read_file(root / "page.html").find("<th>re-spelled</th>") != std::string::npos, !mode.exact);
  }
  // A column both sides removed beside one MINE re-spelled and THEIRS changed.
  fixture::TempDir root;
  // With speed gone from both sides, the sides have fewer columns than BASE. Rarity must still be
  // compared as a number: 1 to 01 is no change, 1 to 2 is one, so the result is 2 and, with no
  // conflict, the status is 0.
  fixture::write_folder(root / "base", {{"weapons.txt", "name\trarity\tspeed\r\nAxe\t1\t5\r\n"}});
  fixture::write_folder(root / "mine", {{"weapons.txt", "name\trarity\r\nAxe\t01\r\n"}});
  fixture::write_folder(root / "theirs", {{"weapons.txt", "name\trarity\r\nAxe\t2\r\n"}});
  const fixture::RunResult result =
      run(TXTREBUILD_MERGE_EXE, root.path(), {"--html", "page.html", "base", "mine", "theirs", "out"}, false);
  EXPECT_EQ(result.exit_status, 0) << result.console;
  EXPECT_EQ(fixture::read_file(root / "out/weapons.txt"), "name\trarity\r\nAxe\t2\r\n");
}

// The rebuild's output of the sample set, and a copy with every cell of a plain number column
// re-spelled ("" as 0, N as +N or 0N, -N as -0N): no change, each touched cell re-spelled, in the
// changes and in a merge with an unchanged side.
TEST(Respelled, TheRebuildsOwnOutputWithEveryNumberReSpelledIsUnchanged) {
  // Everything happens in a temporary copy, so neither the rebuild nor the re-spelling touches the
  // examples in the source tree.
  fixture::TempDir root;
  fs::copy(fs::path(TXTREBUILD_SOURCE_DIR) / "examples", root / "examples", fs::copy_options::recursive);
  const fixture::RunResult rebuilt = fixture::run_program(
      root.path(), {"-template", "examples/template", "-bin", "examples/bin", "-output", "txt"});
  // Stops here if the rebuild fell short, since the counts below rest on its full output.
  ASSERT_TRUE(fixture::contains(rebuilt.console, "success 86!")) << rebuilt.console;
  // The copy is edited in place while txt stays as the rebuild wrote it, to serve as the other
  // side of both comparisons.
  fs::copy(root / "txt", root / "respelled", fs::copy_options::recursive);
  size_t touched = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(root / "respelled")) {
    const std::string name = entry.path().filename().string();
    const compiled::TableRules rules(name);
    // A table without rules has no number columns to find, so its copy stays identical. It is
    // still among the 98 tables compared.
    if (!rules.known()) continue;
    const std::string text = fixture::read_file(entry.path());
    std::vector<std::vector<std::string>> rows;
    for (size_t start = 0; start < text.size();) {
      // The bound by the text's size lets a last line without a line end be read too; start then
      // passes the end and the loop stops.
      const size_t end = std::min(text.find("\r\n", start), text.size());
      std::vector<std::string>& cells = rows.emplace_back();
      const std::string line = text.substr(start, end - start);
      // Splits at tabs and keeps empty cells, also at the end of a line: "a", tab, nothing gives
      // two cells. Losing one would shift or drop cells when the file is put together again.
      for (size_t at = 0;;) {
        const size_t tab = line.find('\t', at);
        cells.push_back(line.substr(at, tab == std::string::npos ? tab : tab - at));
        if (tab == std::string::npos) break;
        at = tab + 1;
      }
      start = end + 2;
    }
    // Column 0 is left alone because its cell names the row, as in the change lists above, and a
    // new spelling could make it another row. The header in rows[0] supplies the column names, so
    // the table needs at least that line.
    for (size_t c = 1; c < rows[0].size(); ++c) {
      const compiled::ColumnRule rule = rules.rule(rows[0][c], false);
      if (rule.compare != compiled::Compare::number) continue;
      for (size_t r = 1; r < rows.size(); ++r) {
        // A row may have fewer cells than the header.
        if (c >= rows[r].size()) continue;
        std::string& cell = rows[r][c];
        // A text the module writes for a value ("999" for a rarity byte of 231) is no number of the field.
        const std::optional<int64_t> value = check::whole_number(cell);
        // A field of 8 bits takes values below 256, so 999 is passed over. The shift is done in 64
        // bits so that a 32-bit field does not overflow it. Negative numbers pass this test and
        // are handled below.
        if (!value || *value >= (int64_t{1} << rule.bits)) continue;
        // The empty cell has to be dealt with first, since front() may not be called on an empty
        // string.
        if (cell.empty()) {
          cell = "0";
        } else if (cell.front() == '-') {
          // The zero goes after the sign: -5 becomes -05, where 0-5 would no longer be a number.
          cell.insert(1, "0");
        } else if (cell.find_first_not_of("0123456789") == std::string::npos) {
          // The running count picks the form, so both spellings occur throughout the tables: 12
          // becomes +12 at an even count and 012 at an odd one.
          cell.insert(0, touched % 2 == 0 ? "+" : "0");
        } else {
          // Other spellings, such as one that already has a plus sign, stay as they are and must
          // not be counted.
          continue;
        }
        // Reached only when the cell's bytes really changed, so the total can be compared exactly
        // with the programs' re-spelled count.
        ++touched;
      }
    }
    // Puts the table together with the same tabs and line ends it was split at, so the cells not
    // touched keep their bytes and cannot show up as differences.
    std::string respelled;
    for (const auto& cells : rows) {
      for (size_t c = 0; c < cells.size(); ++c) respelled += (c == 0 ? "" : "\t") + cells[c];
      respelled += "\r\n";
    }
    fixture::write_file(entry.path(), respelled);
  }
  // Without this the test could pass with nothing re-spelled, because no changes would then be
  // found either.
  ASSERT_GT(touched, 1000u);
  const std::string count = std::to_string(touched);
  const fixture::RunResult changes = run(TXTREBUILD_CHANGES_EXE, root.path(), {"txt", "respelled"}, false);
  EXPECT_TRUE(fixture::contains(changes.console, "total: tables changed 0 of 98, only in one folder 0; cells changed 0; "
                                                 "rows changed 0, added 0, removed 0; columns added 0, removed 0; "
                                                 "re-spelled " + count + "\r\n"))
      << changes.console;
  // Only the header line: a re-spelled cell is counted on the console but not listed.
  EXPECT_EQ(fixture::read_file(root / "changes.txt"), "table\trow\tcolumn\tbefore\tafter\r\n");
  // The rebuild's output is both BASE and THEIRS, and MINE is the re-spelled copy. The re-spelled
  // count must therefore be the same as in the comparison of two folders, with no cell counted as
  // taken from either side.
  const fixture::RunResult merged = run(TXTREBUILD_MERGE_EXE, root.path(), {"txt", "respelled", "txt", "out"}, false);
  EXPECT_EQ(merged.exit_status, 0);
  EXPECT_TRUE(fixture::contains(merged.console, "from mine 0 cells, from theirs 0 cells; rows added 0, removed 0; "
                                                "columns added 0, removed 0; conflicts 0; re-spelled " + count + "\r\n"))
      << merged.console;
  // Neither side changed a value: MINE's bytes.
  EXPECT_EQ(fixture::read_file(root / "out/weapons.txt"), fixture::read_file(root / "respelled/weapons.txt"));
}

}  // namespace
