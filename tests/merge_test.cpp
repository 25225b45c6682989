// txtrebuild-merge end to end: the built program on small folders of tables and on the sample
// set, its merged tables, conflicts file and console compared byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <functional>
#include <set>
#include <sstream>

#include "support/fixture.h"

namespace fs = std::filesystem;

namespace {

using fixture::write_folder;
using Files = fixture::FolderFiles;
using Rows = std::vector<std::vector<std::string>>;

const std::string kConflictsHeader = "table\trow\tcolumn\tbase\tmine\ttheirs\tnote\ttake\tvalue\r\n";

// Conflict lines (table to note) as the conflicts file writes them while open: take and value empty.
std::vector<std::string> open_lines(std::vector<std::string> conflicts) {
  for (std::string& line : conflicts) line += "\t\t";
  return conflicts;
}

// A reference to the fixture function rather than a wrapper. The expected console text and the
// expected conflict lines both go through it, so both are compared with "\r\n" line ends.
const auto& lines = fixture::crlf_lines;

fixture::RunResult run_merge(const fs::path& cwd, const std::vector<std::string>& args) {
  return fixture::run_command({TXTREBUILD_MERGE_EXE, "--exact"}, cwd, args, "");
}

fixture::RunResult run_changes(const fs::path& cwd, const std::vector<std::string>& args) {
  return fixture::run_command({TXTREBUILD_CHANGES_EXE, "--exact"}, cwd, args, "");
}

// The first row is the header. Where the exact line ends or a short row matter, the cases spell
// the file out as a plain string instead of using this.
std::string table(const Rows& rows) { return fixture::table(rows); }

// One merge and everything it must leave behind. The cases fill the fields by position, so a field
// added or moved here means changing every entry of the list.
struct Case {
  const char* what;
  Files base;
  Files mine;
  Files theirs;
  Files out;                           // every file OUT holds afterwards
  // Lines follow the rows of the merged table, and rows that were removed come last. In the case
  // with removals OUT has r1, r3, r5, r4 and r2 is gone, so the conflicts are listed as r1, r3,
  // r5, r4, r2. Base is empty for a cell that BASE did not have.
  std::vector<std::string> conflicts;  // the lines after the header
  // One line for each table written, sorted by the bytes of the name, so capitals come first:
  // Mine.txt, added.txt, gems.TXT, weapons.txt.
  std::vector<std::string> console;    // before the total line and the two paths
  // Sums the merged tables' lines; tables from one side only are counted but add no cells. In the
  // last case added.txt and weapons.txt give 1 + 1 cells from mine, 2 + 2 from theirs and 2 + 1
  // rows added.
  std::string total;
  // 1 when at least one conflict is listed, although OUT is then written in full; otherwise 0.
  int exit_status;
};

// How the expected counts come about: a changed cell counts once, and an added row or column
// counts its cells that are not empty. In the first case mine has 11, the x of axe and the four
// cells of elk, which makes 6; theirs has 6, 2 and the three cells of fox, which makes 5. A
// conflicting cell counts for neither side, and a change both made alike counts for mine: in the
// second case r2's 8 and the cells r3 and 5 make 3.
const std::vector<Case>& cases() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<Case> all = {
      {"keyed rows: disjoint changes combined",
       {{"w.txt", table({{"name", "cost", "speed"},
                         {"axe", "10", "5"},
                         {"bow", "20", "7"},
                         {"club", "5", "3"},
                         {"dart", "1", "1"}})}},
       // MINE changes a cell, removes bow, adds a column and the row elk.
       {{"w.txt", table({{"name", "cost", "speed", "new"},
                         {"axe", "11", "5", "x"},
                         {"club", "5", "3", ""},
                         {"dart", "1", "1", ""},
                         {"elk", "4", "4", "y"}})}},
       // THEIRS changes two cells and adds fox after axe.
       {{"w.txt", table({{"name", "cost", "speed"},
                         {"axe", "10", "6"},
                         {"fox", "9", "9"},
                         {"bow", "20", "7"},
                         {"club", "5", "3"},
                         {"dart", "1", "2"}})}},
       {{"w.txt", table({{"name", "cost", "speed", "new"},
                         {"axe", "11", "6", "x"},
                         {"fox", "9", "9", ""},
                         {"club", "5", "3", ""},
                         {"dart", "1", "2", ""},
                         {"elk", "4", "4", "y"}})}},
       {},
       {"w.txt: from mine 6 cells, from theirs 5 cells; rows added 2, removed 1; columns added 1, removed 0; "
        "conflicts 0"},
       "total: tables merged 1, from one side only 0; from mine 6 cells, from theirs 5 cells; rows added 2, "
       "removed 1; columns added 1, removed 0; conflicts 0",
       0},
      {"keyed rows: cells both changed differently are listed and MINE's kept, equal changes are not",
       {{"t.txt", table({{"id", "a", "b"}, {"r1", "1", "2"}, {"r2", "3", "4"}})}},
       {{"t.txt", table({{"id", "a", "b"}, {"r1", "9", "2"}, {"r2", "3", "8"}, {"r3", "5", "6"}})}},
       {{"t.txt", table({{"id", "a", "b"}, {"r1", "7", "2"}, {"r2", "3", "8"}, {"r3", "5", "0"}})}},
       {{"t.txt", table({{"id", "a", "b"}, {"r1", "9", "2"}, {"r2", "3", "8"}, {"r3", "5", "6"}})}},
       {"t.txt\tr1\ta\t1\t9\t7\t", "t.txt\tr3\tb\t\t6\t0\t"},
       {"t.txt: from mine 3 cells, from theirs 0 cells; rows added 1, removed 0; columns added 0, removed 0; "
        "conflicts 2"},
       "total: tables merged 1, from one side only 0; from mine 3 cells, from theirs 0 cells; rows added 1, "
       "removed 0; columns added 0, removed 0; conflicts 2",
       1},
      // MINE removes column c and row r2 and adds r4; THEIRS removes column b and adds r5.
      {"a change to a row or column the other side removed is listed with its note",
       {{"t.txt", table({{"id", "a", "b", "c"}, {"r1", "1", "2", "3"}, {"r2", "4", "5", "6"}, {"r3", "7", "8", "9"}})}},
       {{"t.txt", table({{"id", "a", "b"}, {"r1", "1", "2"}, {"r3", "7", "0"}, {"r4", "1", "1"}})}},
       {{"t.txt", table({{"id", "a", "c"}, {"r1", "1", "30"}, {"r2", "40", "6"}, {"r3", "7", "9"}, {"r5", "", "z"}})}},
       {{"t.txt", table({{"id", "a"}, {"r1", "1"}, {"r3", "7"}, {"r5", ""}, {"r4", "1"}})}},
       {"t.txt\tr1\tc\t3\t\t30\tremoved in mine", "t.txt\tr3\tb\t8\t0\t\tremoved in theirs",
        "t.txt\tr5\tc\t\t\tz\tremoved in mine", "t.txt\tr4\tb\t\t1\t\tremoved in theirs",
        "t.txt\tr2\ta\t4\t\t40\tremoved in mine"},
       {"t.txt: from mine 2 cells, from theirs 1 cells; rows added 2, removed 1; columns added 0, removed 2; "
        "conflicts 5"},
       "total: tables merged 1, from one side only 0; from mine 2 cells, from theirs 1 cells; rows added 2, "
       "removed 1; columns added 0, removed 2; conflicts 5",
       1},
      // A first cell repeats in BASE: rows go by number. MINE changes rows 1 and 3 and adds row 4;
      // THEIRS changes row 2 and removes row 3. A short row has empty cells.
      {"positional rows: the same rules by row number",
       {{"l.txt", table({{"lvl", "v"}, {"1", "a"}, {"1", "b"}, {"2", "c"}})}},
       {{"l.txt", table({{"lvl", "v"}, {"1", "A"}, {"1", "b"}, {"2", "C"}, {"3", "d"}})}},
       {{"l.txt", "lvl\tv\r\n1\ta\r\n1\tB\r\n"}},
       {{"l.txt", table({{"lvl", "v"}, {"1", "A"}, {"1", "B"}, {"3", "d"}})}},
       {"l.txt\t3\tv\tc\tC\t\tremoved in theirs"},
       {"l.txt: from mine 3 cells, from theirs 1 cells; rows added 1, removed 1; columns added 0, removed 0; "
        "conflicts 1"},
       "total: tables merged 1, from one side only 0; from mine 3 cells, from theirs 1 cells; rows added 1, "
       "removed 1; columns added 0, removed 0; conflicts 1",
       1},
      {"positional rows: rows only THEIRS added follow its rows, a short row is padded",
       {{"l.txt", table({{"lvl", "v", "w"}, {"", "a", "1"}})}},
       {{"l.txt", table({{"lvl", "v", "w"}, {"", "a", "2"}})}},
       {{"l.txt", "lvl\tv\tw\r\n\ta\r\n\tb\tx\r\n"}},
       {{"l.txt", table({{"lvl", "v", "w"}, {"", "a", "2"}, {"", "b", "x"}})}},
       {"l.txt\t1\tw\t1\t2\t\t"},
       {"l.txt: from mine 0 cells, from theirs 2 cells; rows added 1, removed 0; columns added 0, removed 0; "
        "conflicts 1"},
       "total: tables merged 1, from one side only 0; from mine 0 cells, from theirs 2 cells; rows added 1, "
       "removed 0; columns added 0, removed 0; conflicts 1",
       1},
      {"columns: MINE's order, then those only THEIRS added; a repeated header text by occurrence",
       {{"s.txt", table({{"id", "lvl", "lvl"}, {"k", "1", "2"}})}},
       {{"s.txt", table({{"id", "x", "lvl", "lvl"}, {"k", "m", "1", "3"}})}},
       {{"s.txt", table({{"id", "z", "lvl", "y", "lvl"}, {"k", "Z", "5", "Y", "2"}})}},
       {{"s.txt", table({{"id", "x", "lvl", "lvl", "z", "y"}, {"k", "m", "5", "3", "Z", "Y"}})}},
       {},
       {"s.txt: from mine 2 cells, from theirs 3 cells; rows added 0, removed 0; columns added 3, removed 0; "
        "conflicts 0"},
       "total: tables merged 1, from one side only 0; from mine 2 cells, from theirs 3 cells; rows added 0, "
       "removed 0; columns added 3, removed 0; conflicts 0",
       0},
      // Tables pair by name ignoring case and are named as in MINE, else as in THEIRS. A table of
      // one side is copied byte for byte; one only BASE has is not written; one BASE lacks merges
      // on an empty base.
      {"tables in one folder only, names differing by case, a table BASE lacks",
       {{"Weapons.txt", table({{"id", "v"}, {"a", "1"}})},
        {"gems.txt", table({{"id"}, {"g"}})},
        {"old.txt", table({{"id"}, {"o"}})}},
       {{"weapons.txt", table({{"id", "v"}, {"a", "2"}})},
        {"Mine.txt", "id\nq"},
        {"added.txt", table({{"k", "v"}, {"x", "1"}})},
        {"notes.md", "not a table"}},
       {{"WEAPONS.TXT", "id\tv\na\t1\nb\t3\n"},
        {"gems.TXT", "id\r\nh\r\n"},
        {"added.txt", table({{"k", "v"}, {"x", "2"}, {"y", "3"}})}},
       {{"Mine.txt", "id\nq"},
        {"added.txt", table({{"k", "v"}, {"x", "1"}, {"y", "3"}})},
        {"gems.TXT", "id\r\nh\r\n"},
        {"weapons.txt", table({{"id", "v"}, {"a", "2"}, {"b", "3"}})}},
       {"added.txt\tx\tv\t\t1\t2\t"},
       {"Mine.txt: from mine only",
        "added.txt: from mine 1 cells, from theirs 2 cells; rows added 2, removed 0; columns added 2, removed 0; "
        "conflicts 1",
        "gems.TXT: from theirs only",
        "weapons.txt: from mine 1 cells, from theirs 2 cells; rows added 1, removed 0; columns added 0, removed 0; "
        "conflicts 0"},
       "total: tables merged 2, from one side only 2; from mine 2 cells, from theirs 4 cells; rows added 3, "
       "removed 0; columns added 2, removed 0; conflicts 1",
       1},
  };
  return all;
}

TEST(Merge, TablesMergeCellByCell) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    fixture::TempDir root;
    write_folder(root / "base", c.base);
    write_folder(root / "mine", c.mine);
    write_folder(root / "theirs", c.theirs);
    const auto inputs = fixture::input_files({root / "base", root / "mine", root / "theirs"});
    const fixture::RunResult result = run_merge(root.path(), {"base", "mine", "theirs", "out"});
    EXPECT_EQ(result.exit_status, c.exit_status);
    std::vector<std::string> console = c.console;
    console.insert(console.end(), {c.total, "tables written to out", "conflicts written to conflicts.txt"});
    EXPECT_EQ(result.console, lines(console));
    EXPECT_EQ(fixture::files_in(root / "out"), (std::map<std::string, std::string>(c.out.begin(), c.out.end())));
    EXPECT_EQ(fixture::read_file(root / "conflicts.txt"), kConflictsHeader + lines(open_lines(c.conflicts)));
    EXPECT_EQ(fixture::changed_files(inputs, fixture::input_files({root / "base", root / "mine", root / "theirs"})),
              std::vector<std::string>{});
  }
}

// An earlier run's table is replaced whole, other files in OUT stay, a missing OUT (and its
// parents) is made, CONFLICTS_FILE goes where it is named.
TEST(Merge, OutputFolderIsMadeOrKept) {
  fixture::TempDir root;
  // BASE and THEIRS get the same text, so MINE's 2 is the only change and the merge ends without
  // conflicts.
  const std::string base = table({{"k", "v"}, {"a", "1"}});
  write_folder(root / "base", {{"t.txt", base}});
  write_folder(root / "mine", {{"t.txt", table({{"k", "v"}, {"a", "2"}})}});
  write_folder(root / "theirs", {{"t.txt", base}});
  // t.txt is the name of a merged table and must be replaced; keep.txt is in no input folder and
  // must survive with its bytes unchanged.
  write_folder(root / "out", {{"t.txt", "earlier"}, {"keep.txt", "mine"}});
  // The conflicts file may lie inside OUT, unlike inside an input folder, as long as its name is
  // not that of a merged table.
  fixture::RunResult result = run_merge(root.path(), {"base", "mine", "theirs", "out", "out/c.txt"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(fixture::files_in(root / "out"),
            (std::map<std::string, std::string>{
                {"t.txt", table({{"k", "v"}, {"a", "2"}})}, {"keep.txt", "mine"}, {"c.txt", kConflictsHeader}}));
  // Neither new nor new/out exists yet. A conflicts file in a missing folder is normally an error,
  // but here the folder is OUT itself, which the run makes.
  result = run_merge(root.path(), {"base", "mine", "theirs", "new/out", "new/out/c.txt"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(
      fixture::files_in(root / "new/out"),
      (std::map<std::string, std::string>{{"t.txt", table({{"k", "v"}, {"a", "2"}})}, {"c.txt", kConflictsHeader}}));
}

// Holds no exit status, because every case expects 2.
struct ErrorCase {
  const char* what;
  // Names are relative to the folder tree that the loop below builds afresh for each case, so a
  // new case can use only what is made there.
  std::vector<std::string> args;
  // The whole console. When several folders are bad each gets its own line, and the closing line
  // repeats OUT and the conflicts file as they were given; with too few arguments the usage text
  // stands in place of both.
  std::vector<std::string> console;
};

// Every error exits with 2 and leaves every file as it was: nothing is written, OUT is not made.
TEST(Merge, BadFoldersAndFilesAreRefused) {
  const std::vector<ErrorCase> errors = {
      {"a missing folder",
       {"missing", "mine", "theirs", "out"},
       {"cannot read folder missing: no such folder", "nothing written to out or conflicts.txt"}},
      {"two folders bad",
       {"base", "plain.txt", "gone", "out"},
       {"cannot read folder plain.txt: not a folder", "cannot read folder gone: no such folder",
        "nothing written to out or conflicts.txt"}},
      {"OUT_DIR is an input folder",
       {"base", "mine", "theirs", "mine"},
       {"cannot write to folder mine: it is the input folder mine", "nothing written to mine or conflicts.txt"}},
      {"OUT_DIR is an input folder reached through ..",
       {"base", "mine", "theirs", "mine/sub/../../base"},
       {"cannot write to folder mine/sub/../../base: it is the input folder base",
        "nothing written to mine/sub/../../base or conflicts.txt"}},
      {"OUT_DIR inside an input folder",
       {"base", "mine", "theirs", "theirs/out/new"},
       {"cannot write to folder theirs/out/new: it is inside the input folder theirs",
        "nothing written to theirs/out/new or conflicts.txt"}},
      {"OUT_DIR is a file",
       {"base", "mine", "theirs", "plain.txt"},
       {"cannot write to folder plain.txt: not a folder", "nothing written to plain.txt or conflicts.txt"}},
      {"CONFLICTS_FILE inside an input folder",
       {"base", "mine", "theirs", "out", "mine/sub/conflicts.txt"},
       {"cannot write conflicts file mine/sub/conflicts.txt: it is inside the input folder mine",
        "nothing written to out or mine/sub/conflicts.txt"}},
      {"CONFLICTS_FILE is a folder",
       {"base", "mine", "theirs", "out", "folder"},
       {"cannot write conflicts file folder: it is a folder", "nothing written to out or folder"}},
      {"CONFLICTS_FILE in a missing folder",
       {"base", "mine", "theirs", "out", "missing/c.txt"},
       {"cannot write conflicts file missing/c.txt", "nothing written to out or missing/c.txt"}},
      {"CONFLICTS_FILE is a merged table",
       {"base", "mine", "theirs", ".", "t.txt"},
       {"cannot write conflicts file t.txt: it is the merged table t.txt", "nothing written to . or t.txt"}},
      {"CONFLICTS_FILE is a merged table in an OUT_DIR to be made",
       {"base", "mine", "theirs", "out/new", "out/new/T.txt"},
       {"cannot write conflicts file out/new/T.txt: it is the merged table t.txt",
        "nothing written to out/new or out/new/T.txt"}},
      {"a merged table's name is taken by a folder",
       {"base", "mine", "theirs", "taken"},
       {"cannot write table taken/t.txt: it is a folder", "nothing written to taken or conflicts.txt"}},
      {"too few arguments",
       {"base", "mine", "theirs"},
       {"txtrebuild-merge " TXTREBUILD_VERSION,
        "usage: txtrebuild-merge [--exact] [--html REPORT] [--settled DECISIONS_FILE] BASE_DIR MINE_DIR THEIRS_DIR "
        "OUT_DIR [CONFLICTS_FILE]",
        "  combines the changes that MINE_DIR and THEIRS_DIR make to the .txt tables of BASE_DIR",
        "  into OUT_DIR, and lists the cells both changed differently in CONFLICTS_FILE",
        "  (default conflicts.txt); --settled applies the decisions (column take) of an earlier",
        "  conflicts file, --html also writes a page of the merge to REPORT; a cell a side only",
        "  re-spelled (the game compiles it alike, as 0 and an empty number) is no change, unless --exact",
        "  exit status: 0 merged, 1 merged with conflicts open, 2 error (nothing written)"}},
  };
  for (const ErrorCase& e : errors) {
    SCOPED_TRACE(e.what);
    fixture::TempDir root;
    write_folder(root / "base", {{"t.txt", table({{"k", "v"}, {"a", "1"}})}});
    write_folder(root / "mine", {{"t.txt", table({{"k", "v"}, {"a", "2"}})}});
    write_folder(root / "theirs", {{"t.txt", table({{"k", "v"}, {"a", "3"}})}});
    fs::create_directories(root / "mine/sub");
    fs::create_directories(root / "folder");
    fs::create_directories(root / "taken/t.txt");
    fixture::write_file(root / "plain.txt", "k\r\n");
    fixture::write_file(root / "conflicts.txt", "earlier\r\n");
    const auto files = fixture::input_files({root.path()});
    const fixture::RunResult result = run_merge(root.path(), e.args);
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.console, lines(e.console));
    EXPECT_EQ(fixture::changed_files(files, fixture::input_files({root.path()})), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(root / "out"));
  }
}

TEST(Merge, UnreadableTableIsRefused) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  fixture::TempDir root;
  // a.txt can be read in all three folders and has a change to merge, and it sorts before t.txt. A
  // program that wrote each table as soon as it was merged would leave out/a.txt behind, so this
  // needs every table to be read before the first write.
  write_folder(root / "base", {{"a.txt", "k\r\n"}, {"t.txt", "k\r\n"}});
  write_folder(root / "mine", {{"a.txt", "k\r\nx\r\n"}, {"t.txt", "k\r\n"}});
  write_folder(root / "theirs", {{"a.txt", "k\r\n"}, {"t.txt", "k\r\n"}});
  // Only THEIRS's copy is closed, so the message must name that side's file.
  fs::permissions(root / "theirs/t.txt", fs::perms::none);
  const fixture::RunResult result = run_merge(root.path(), {"base", "mine", "theirs", "out"});
  fs::permissions(root / "theirs/t.txt", fs::perms::owner_all);
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_EQ(result.console, lines({"cannot read table theirs/t.txt", "nothing written to out or conflicts.txt"}));
  EXPECT_FALSE(fs::exists(root / "out"));
  EXPECT_FALSE(fs::exists(root / "conflicts.txt"));
}

TEST(Merge, HelpAndVersion) {
  fixture::TempDir root;
  // Works without the folder arguments that a merge needs.
  fixture::RunResult result = run_merge(root.path(), {"--version"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.console, "txtrebuild-merge " TXTREBUILD_VERSION "\r\n");
  result = run_merge(root.path(), {"-h"});
  EXPECT_EQ(result.exit_status, 0);
  // Only the beginning is compared; the full usage text is checked in the case with too few
  // arguments, which prints the same text but exits with 2.
  EXPECT_TRUE(result.console.starts_with("txtrebuild-merge " TXTREBUILD_VERSION "\r\nusage: ")) << result.console;
}

// ---- Settling conflicts: --settled DECISIONS_FILE.

struct SettleCase {
  const char* what;
  std::string base;  // t.txt (l.txt for positional rows) of each folder
  std::string mine;
  std::string theirs;
  std::string decisions;  // dec.txt as a modder saved it
  std::string out;        // the merged table afterwards
  std::vector<std::string> conflicts;  // the rewritten conflicts file after its header
  std::vector<std::string> console;    // after the total line, before the two paths
  int exit_status;
};

const std::vector<SettleCase>& settle_cases() {
  static const std::vector<SettleCase> all = {
      // Saved by a spreadsheet: a byte-order mark, "\n" line ends (and "\r\n" and "\r"), quoted
      // cells (one holding quotes), take words in any case with spaces, the columns in another
      // order, a line of empty cells.
      {"each take word on a conflict, from a decisions file as a spreadsheet saves it",
       table({{"id", "a", "b", "c", "d"}, {"r1", "1", "2", "3", "4"}, {"r2", "5", "6", "7", "8"}}),
       table({{"id", "a", "b", "c", "d"}, {"r1", "9", "\"x\"", "m", "m2"}, {"r2", "50", "6", "7", "8"}}),
       table({{"id", "a", "b", "c", "d"}, {"r1", "7", "y", "t", "t2"}, {"r2", "5", "6", "7", "8"}}),
       "\xEF\xBB\xBFtake\ttable\trow\tcolumn\tbase\tmine\ttheirs\tnote\tvalue\n"
       "Mine\tt.txt\tr1\ta\t1\t9\t7\t\t\n"
       " theirs \t\"t.txt\"\tr1\tb\t2\t\"\"\"x\"\"\"\ty\t\t\r\n"
       "\t\t\t\t\t\t\t\t\n"
       "BASE\tt.txt\tr1\tc\t3\tm\tt\t\tignored\r"
       "value\tt.txt\tr1\td\t4\tm2\tt2\t\t\"v\"\"1\"\n",
       table({{"id", "a", "b", "c", "d"}, {"r1", "9", "y", "3", "v\"1"}, {"r2", "50", "6", "7", "8"}}),
       {"t.txt\tr1\ta\t1\t9\t7\t\tmine\t9", "t.txt\tr1\tb\t2\t\"\"\"x\"\"\"\ty\t\ttheirs\ty",
        "t.txt\tr1\tc\t3\tm\tt\t\tbase\t3", "t.txt\tr1\td\t4\tm2\tt2\t\tvalue\t\"v\"\"1\""},
       {"decisions from dec.txt: settled 4, stale 0, open 0"},
       0},
      // MINE removes column c and row r2 and adds r4; THEIRS removes column b and adds r5. Taking
      // the changing side brings a column back where its side has it; taking the removing side
      // keeps a row removed; a line without a take keeps its value and leaves its conflict open.
      {"removed columns brought back, a removed row kept removed, an open line's value kept",
       table({{"id", "a", "b", "c"}, {"r1", "1", "2", "3"}, {"r2", "4", "5", "6"}, {"r3", "7", "8", "9"}}),
       table({{"id", "a", "b"}, {"r1", "1", "2"}, {"r3", "7", "0"}, {"r4", "1", "1"}}),
       table({{"id", "a", "c"}, {"r1", "1", "30"}, {"r2", "40", "6"}, {"r3", "7", "9"}, {"r5", "", "z"}}),
       "table\trow\tcolumn\tbase\tmine\ttheirs\tnote\ttake\tvalue\r\n"
       "t.txt\tr1\tc\t3\t\t30\tremoved in mine\ttheirs\t\r\n"
       "t.txt\tr3\tb\t8\t0\t\tremoved in theirs\tmine\t\r\n"
       "t.txt\tr5\tc\t\t\tz\tremoved in mine\t\tmaybe zz\r\n"
       "t.txt\tr4\tb\t\t1\t\tremoved in theirs\tvalue\tq\r\n"
       "t.txt\tr2\ta\t4\t\t40\tremoved in mine\tmine\t\r\n",
       table({{"id", "a", "b", "c"}, {"r1", "1", "2", "30"}, {"r3", "7", "0", "9"}, {"r5", "", "", "z"},
              {"r4", "1", "q", ""}}),
       {"t.txt\tr1\tc\t3\t\t30\tremoved in mine\ttheirs\t30", "t.txt\tr3\tb\t8\t0\t\tremoved in theirs\tmine\t0",
        "t.txt\tr5\tc\t\t\tz\tremoved in mine\t\tmaybe zz", "t.txt\tr4\tb\t\t1\t\tremoved in theirs\tvalue\tq",
        "t.txt\tr2\ta\t4\t\t40\tremoved in mine\tmine\t"},
       {"decisions from dec.txt: settled 4, stale 0, open 1"},
       1},
      {"a removed row brought back stands where MINE has it, its other cells MINE's",
       table({{"id", "a", "b"}, {"r1", "1", "2"}, {"r2", "3", "4"}, {"r3", "5", "6"}}),
       table({{"id", "a", "b"}, {"r1", "1", "2"}, {"r2", "30", "4"}, {"r3", "5", "6"}}),
       table({{"id", "a", "b"}, {"r1", "1", "0"}, {"r3", "5", "6"}}),
       "table\trow\tcolumn\tbase\tmine\ttheirs\tnote\ttake\tvalue\r\nt.txt\tr2\ta\t3\t30\t\tremoved in theirs\tbase\t\r\n",
       table({{"id", "a", "b"}, {"r1", "1", "0"}, {"r2", "3", "4"}, {"r3", "5", "6"}}),
       {"t.txt\tr2\ta\t3\t30\t\tremoved in theirs\tbase\t3"},
       {"decisions from dec.txt: settled 1, stale 0, open 0"},
       0},
      // Rows by position (a first cell repeats): MINE drops the last row, which THEIRS changed;
      // brought back, it goes where an added row of THEIRS would, before THEIRS's own addition.
      {"positional rows: a row removed in MINE brought back where THEIRS has it",
       table({{"lvl", "v"}, {"1", "a"}, {"1", "b"}, {"2", "c"}}),
       table({{"lvl", "v"}, {"1", "A"}, {"1", "b"}}),
       table({{"lvl", "v"}, {"1", "a"}, {"1", "b"}, {"2", "C"}, {"3", "d"}}),
       "table\trow\tcolumn\tbase\tmine\ttheirs\tnote\ttake\tvalue\r\nt.txt\t3\tv\tc\t\tC\tremoved in mine\tvalue\tZ\r\n",
       table({{"lvl", "v"}, {"1", "A"}, {"1", "b"}, {"2", "Z"}, {"3", "d"}}),
       {"t.txt\t3\tv\tc\t\tC\tremoved in mine\tvalue\tZ"},
       {"decisions from dec.txt: settled 1, stale 0, open 0"},
       0},
      // A line whose cells no longer match (a mod changed since) is stale: counted, kept after
      // the conflicts, and the conflict at its place stays open; so is one at a place without a
      // conflict. A line with nothing typed in it that matches nothing is dropped.
      {"stale lines are counted and kept, the conflicts at their places open",
       table({{"id", "a"}, {"r1", "1"}}),
       table({{"id", "a"}, {"r1", "9"}}),
       table({{"id", "a"}, {"r1", "7"}}),
       "table\trow\tcolumn\tbase\tmine\ttheirs\tnote\ttake\tvalue\r\n"
       "t.txt\tr1\ta\t1\t8\t7\t\tmine\t\r\n"
       "t.txt\tr9\tz\t\tx\ty\t\tvalue\t\"a\tb\"\r\n"
       "t.txt\tr1\ta\t0\t9\t7\t\t\t\r\n",
       table({{"id", "a"}, {"r1", "9"}}),
       {"t.txt\tr1\ta\t1\t9\t7\t\t\t", "t.txt\tr1\ta\t1\t8\t7\tstale\tmine\t",
        "t.txt\tr9\tz\t\tx\ty\tstale\tvalue\t\"a\tb\""},
       {"decisions from dec.txt: settled 0, stale 2, open 1",
        "stale (they match no conflict of this merge): line 2 (t.txt, row r1, column a), line 3 (t.txt, row r9, "
        "column z)"},
       1},
  };
  return all;
}

// The merged table, the rewritten conflicts file and the console; merging again with the
// rewritten file changes nothing.
TEST(MergeSettled, DecisionsAreApplied) {
  for (const SettleCase& c : settle_cases()) {
    SCOPED_TRACE(c.what);
    fixture::TempDir root;
    write_folder(root / "base", {{"t.txt", c.base}});
    write_folder(root / "mine", {{"t.txt", c.mine}});
    write_folder(root / "theirs", {{"t.txt", c.theirs}});
    fixture::write_file(root / "dec.txt", c.decisions);
    fixture::RunResult result = run_merge(root.path(), {"--settled", "dec.txt", "base", "mine", "theirs", "out"});
    EXPECT_EQ(result.exit_status, c.exit_status);
    const std::string console = result.console;
    EXPECT_TRUE(console.ends_with(lines(c.console) + lines({"tables written to out", "conflicts written to conflicts.txt"})))
        << console;
    EXPECT_EQ(fixture::read_file(root / "out/t.txt"), c.out);
    const std::string conflicts = kConflictsHeader + lines(c.conflicts);
    EXPECT_EQ(fixture::read_file(root / "conflicts.txt"), conflicts);
    EXPECT_EQ(fixture::read_file(root / "dec.txt"), c.decisions);
    // Again, with the rewritten file as both DECISIONS_FILE and CONFLICTS_FILE.
    result = run_merge(root.path(), {"base", "mine", "theirs", "out", "--settled", "conflicts.txt"});
    EXPECT_EQ(result.exit_status, c.exit_status);
    EXPECT_EQ(fixture::read_file(root / "out/t.txt"), c.out);
    EXPECT_EQ(fixture::read_file(root / "conflicts.txt"), conflicts);
    // The same counts (stale lines now stand after the conflicts, under other line numbers).
    std::string counts = c.console[0];
    counts.replace(0, std::string("decisions from dec.txt").size(), "decisions from conflicts.txt");
    EXPECT_TRUE(result.console.starts_with(console.substr(0, console.find("decisions from")) + counts + "\r\n"))
        << result.console;
  }
}

// Every fault of a decisions file exits with 2, names the file and the lines, and writes nothing.
TEST(MergeSettled, BadDecisionsAreRefused) {
  const std::string header = "table\trow\tcolumn\tbase\tmine\ttheirs\tnote\ttake\tvalue\r\n";
  const struct {
    const char* what;
    std::string decisions;
    std::vector<std::string> console;
  } errors[] = {
      {"no take column (an older conflicts file)", "table\trow\tcolumn\tbase\tmine\ttheirs\tnote\r\nt.txt\tr1\ta\t1\t2\t3\t\r\n",
       {"decisions file dec.txt, line 1: no column take"}},
      {"no columns at all", "", {"decisions file dec.txt, line 1: no column take, table, row, column, base, mine, theirs"}},
      {"take words that are none of the four",
       header + "t.txt\tr1\ta\t1\t2\t3\t\tours\t\r\nt.txt\tr1\tb\t1\t2\t3\t\tmine\t\r\nt.txt\tr2\ta\t1\t2\t3\t\tmine!\t\r\n",
       {"decisions file dec.txt, lines 2 and 4: take is none of mine, theirs, base, value (or empty to leave the "
        "conflict open)"}},
      {"two lines of one conflict with different decisions",
       header + "t.txt\tr1\ta\t1\t2\t3\t\tmine\t\r\nt.txt\tr1\ta\t1\t2\t3\t\t\t\r\nt.txt\tr1\ta\t1\t2\t3\t\tvalue\tx\r\n",
       {"decisions file dec.txt, lines 2 and 4: different decisions for one conflict (t.txt, row r1, column a)"}},
      {"lines of one removed row that disagree",
       header + "t.txt\tr2\ta\t3\t30\t\tremoved in theirs\tmine\t\r\nt.txt\tr2\tb\t4\t40\t\tremoved in theirs\ttheirs\t\r\n",
       {"decisions file dec.txt, lines 2 and 3: one keeps row r2 of t.txt removed, the other brings it back"}},
      {"a quoted cell without its closing quote", header + "t.txt\tr1\t\"a\t1\t2\t3\t\tmine\t\r\n",
       {"decisions file dec.txt, line 2: a quoted cell has no closing quote"}},
  };
  for (const auto& e : errors) {
    SCOPED_TRACE(e.what);
    fixture::TempDir root;
    write_folder(root / "base", {{"t.txt", table({{"id", "a", "b"}, {"r1", "1", "1"}, {"r2", "3", "4"}})}});
    write_folder(root / "mine", {{"t.txt", table({{"id", "a", "b"}, {"r1", "2", "2"}, {"r2", "30", "40"}})}});
    write_folder(root / "theirs", {{"t.txt", table({{"id", "a", "b"}, {"r1", "3", "3"}})}});
    fixture::write_file(root / "dec.txt", e.decisions);
    const auto files = fixture::input_files({root.path()});
    const fixture::RunResult result = run_merge(root.path(), {"--settled", "dec.txt", "base", "mine", "theirs", "out"});
    EXPECT_EQ(result.exit_status, 2);
    std::vector<std::string> console = e.console;
    console.push_back("nothing written to out or conflicts.txt");
    EXPECT_EQ(result.console, lines(console));
    EXPECT_EQ(fixture::changed_files(files, fixture::input_files({root.path()})), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(root / "out"));
  }
  fixture::TempDir root;
  for (const char* folder : {"base", "mine", "theirs"}) write_folder(root / folder, {{"t.txt", "k\r\n"}});
  EXPECT_EQ(run_merge(root.path(), {"--settled", "missing.txt", "base", "mine", "theirs", "out"}).console,
            lines({"cannot read decisions file missing.txt", "nothing written to out or conflicts.txt"}));
  EXPECT_EQ(run_merge(root.path(), {"--settled", "a", "--settled", "b", "base", "mine", "theirs", "out"}).exit_status, 2);
}

std::vector<std::vector<std::string>> parse(const std::string& text);

// The lines of a conflicts file as cells (quoted cells read back), the header first.
Rows conflict_cells(const std::string& text) {
  Rows rows;
  std::vector<std::string> cells(1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"' && cells.back().empty()) {
      for (++i; !(text[i] == '"' && text[i + 1] != '"'); ++i) cells.back() += text[i] == '"' ? text[i++] : text[i];
    } else if (text[i] == '\t') {
      cells.emplace_back();
    } else if (text[i] == '\r' && text[i + 1] == '\n') {
      rows.push_back(cells);
      cells.assign(1, "");
      ++i;
    } else {
      cells.back() += text[i];
    }
  }
  return rows;
}

std::string spreadsheet_cell(const std::string& cell) {
  if (cell.find_first_of("\"\t\r\n") == std::string::npos) return cell;
  std::string out = "\"";
  for (char c : cell) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// Tables of a real size (600 rows of 300 columns), rows by name or by position: MINE and THEIRS
// change cells (some alike, many differently, some holding quotes or a carriage return) and each
// removes rows and a column that the other changes. A decision for every conflict (mine, theirs,
// base or a value in turn; the removing side for removal conflicts) gives each conflicting cell its
// chosen text and leaves every other cell as the plain merge wrote it; merging again changes nothing.
TEST(MergeSettled, EveryConflictOfLargeTablesSettled) {
  for (const bool keyed : {true, false}) {
    SCOPED_TRACE(keyed ? "rows by name" : "rows by position");
    uint32_t state = keyed ? 29 : 92;
    const auto random = [&state](uint32_t below) { return fixture::random_below(state, below); };
    const size_t kRows = 600, kColumns = 300;
    Rows base(1 + kRows, std::vector<std::string>(kColumns));
    for (size_t c = 0; c < kColumns; ++c) base[0][c] = "col" + std::to_string(c);
    for (size_t r = 1; r <= kRows; ++r) {
      base[r][0] = keyed ? "row" + std::to_string(r) : "same";
      for (size_t c = 1; c < kColumns; ++c) base[r][c] = random(4) == 0 ? "" : std::to_string(random(1000));
    }
    Rows mine = base;
    Rows theirs = base;
    const std::vector<std::string> odd = {"\"quoted\"", "a\"b", "cr\rhere", "x"};
    for (size_t r = 1; r <= kRows; ++r) {
      for (size_t c = 1; c < kColumns; ++c) {
        const uint32_t roll = random(100);
        if (roll < 3) mine[r][c] += "m";
        if (roll >= 2 && roll < 5) theirs[r][c] += "t";
        if (roll == 5) mine[r][c] = theirs[r][c] = "both";
        if (roll == 6) mine[r][c] = odd[random(odd.size())];
      }
    }
    // MINE drops column 7 (THEIRS changed cells in it), THEIRS column 11; by name, MINE drops
    // three rows and THEIRS two (by position rows cannot go but at the end: none here).
    for (size_t r = 1; r <= kRows; ++r) theirs[r][7] += "t";
    for (size_t r = 1; r <= kRows; r += 50) mine[r][11] += "m";
    for (Rows* side : {&mine, &theirs}) {
      const size_t column = side == &mine ? 7 : 11;
      for (std::vector<std::string>& row : *side) row.erase(row.begin() + column);
    }
    if (keyed) {
      for (const size_t r : {598, 300, 5}) {
        theirs[r][3] += "t";
        mine.erase(mine.begin() + r);
      }
      for (const size_t r : {400, 9}) {
        mine[r][4] += "m";
        theirs.erase(theirs.begin() + r);
      }
    }
    fixture::TempDir root;
    write_folder(root / "base", {{"t.txt", table(base)}});
    write_folder(root / "mine", {{"t.txt", table(mine)}});
    write_folder(root / "theirs", {{"t.txt", table(theirs)}});
    ASSERT_EQ(run_merge(root.path(), {"base", "mine", "theirs", "plain"}).exit_status, 1);
    Rows conflicts = conflict_cells(fixture::read_file(root / "conflicts.txt"));
    ASSERT_GT(conflicts.size(), 2000U);
    // The decisions, and what each conflicting cell should hold.
    std::map<std::pair<std::string, std::string>, std::string> chosen;
    std::string decisions = std::string(kConflictsHeader);
    size_t removal = 0;
    for (size_t i = 1; i < conflicts.size(); ++i) {
      std::vector<std::string>& line = conflicts[i];
      if (!line[6].empty()) {
        line[7] = line[6] == "removed in mine" ? "mine" : "theirs";
        ++removal;
      } else {
        const char* takes[] = {"mine", "theirs", "base", "value"};
        line[7] = takes[i % 4];
        line[8] = i % 8 == 3 ? "v\"" + std::to_string(i) : i % 8 == 7 ? "" : "v" + std::to_string(i);
        chosen[{line[1], line[2]}] = i % 4 == 0 ? line[4] : i % 4 == 1 ? line[5] : i % 4 == 2 ? line[3] : line[8];
      }
      for (size_t c = 0; c < line.size(); ++c) decisions += (c == 0 ? "" : "\t") + spreadsheet_cell(line[c]);
      decisions += "\r\n";
    }
    EXPECT_GT(removal, 300U);
    fixture::write_file(root / "decisions.txt", decisions);
    const fixture::RunResult result =
        run_merge(root.path(), {"--settled", "decisions.txt", "base", "mine", "theirs", "out", "settled.txt"});
    EXPECT_EQ(result.exit_status, 0) << result.console;
    EXPECT_NE(result.console.find("decisions from decisions.txt: settled " + std::to_string(conflicts.size() - 1) +
                                  ", stale 0, open 0\r\n"),
              std::string::npos)
        << result.console;
    const Rows plain = parse(fixture::read_file(root / "plain/t.txt"));
    const Rows settled = parse(fixture::read_file(root / "out/t.txt"));
    ASSERT_EQ(settled.size(), plain.size());
    size_t checked = 0;
    for (size_t r = 0; r < plain.size(); ++r) {
      ASSERT_EQ(settled[r].size(), plain[r].size());
      const std::string name = keyed ? plain[r][0] : std::to_string(r);
      for (size_t c = 0; c < plain[r].size(); ++c) {
        const auto found = r == 0 ? chosen.end() : chosen.find({name, plain[0][c]});
        const bool conflict = found != chosen.end();
        checked += conflict;
        EXPECT_EQ(settled[r][c], conflict ? found->second : plain[r][c]) << name << " / " << plain[0][c];
      }
    }
    EXPECT_EQ(checked, chosen.size());
    // Again with the rewritten file, in its own place.
    const std::string rewritten = fixture::read_file(root / "settled.txt");
    EXPECT_EQ(run_merge(root.path(), {"--settled", "settled.txt", "base", "mine", "theirs", "out", "settled.txt"})
                  .exit_status,
              0);
    EXPECT_EQ(parse(fixture::read_file(root / "out/t.txt")), settled);
    EXPECT_EQ(fixture::read_file(root / "settled.txt"), rewritten);
  }
}

// The sample set: the templates as BASE, edited copies as MINE and THEIRS.

std::vector<std::vector<std::string>> parse(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(text);
  // A line end at the end of the text does not produce a further, empty row.
  for (std::string line; std::getline(in, line);) {
    // Accepts both "\r\n" and "\n" line ends, so the "\r" does not become part of the last cell.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Starts with one cell and each tab opens another, so n tabs give n + 1 cells and empty ones
    // are kept: "\ta" becomes an empty cell and "a". An empty line is a row with one empty cell.
    std::vector<std::string> cells(1);
    for (char c : line) {
      if (c == '\t') {
        cells.emplace_back();
      } else {
        cells.back() += c;
      }
    }
    rows.push_back(cells);
  }
  return rows;
}

// A copy of the sample templates (only `names`, or all of them), each passed through `edit`.
void edited_samples(const fs::path& dir, const std::vector<std::string>& names,
                    const std::function<void(const std::string&, Rows&)>& edit) {
  // Does nothing if the folder is there already, so a second call replaces the named tables and
  // leaves the others.
  fs::create_directories(dir);
  for (const auto& entry : fs::directory_iterator(fs::path(TXTREBUILD_SOURCE_DIR) / "examples/template")) {
    const std::string name = entry.path().filename().string();
    // An empty list means all templates, not none.
    if (!names.empty() && std::find(names.begin(), names.end(), name) == names.end()) continue;
    Rows rows = parse(fixture::read_file(entry.path()));
    // Called for each copied table and changes the rows in place; the edit itself decides by name
    // whether it has anything to do.
    edit(name, rows);
    fixture::write_file(dir / name, table(rows));
  }
}

// The change lines of txtrebuild-changes BEFORE AFTER, as a set.
std::set<std::string> changes(const fs::path& root, const std::string& before, const std::string& after) {
  // Each call overwrites the same changes.txt, which is fine because its lines are read into the
  // returned set before the next call.
  const fixture::RunResult result = run_changes(root, {before, after, "changes.txt"});
  EXPECT_EQ(result.exit_status, 0);
  // A set drops the order of the lines, so the changes of two sides can be joined and compared
  // with those of the merged result.
  std::set<std::string> found;
  std::istringstream in(fixture::read_file(root / "changes.txt"));
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) found.insert(line);
  return found;
}

// MINE: a weapon's damage changed, a weapon added, armor's last row removed, a column added to
// skills. THEIRS: another weapon cell changed, a cell of misc, monstats with "\n" line ends.
void mine_edits(const std::string& name, Rows& rows) {
  // Row 0 is the header, so rows[1] is the first weapon. The edit relies on the sample table
  // having at least 11 columns.
  if (name == "weapons.txt") {
    rows[1][10] = "77";
    // Copied after the damage was set, so the added weapon has 77 as well.
    rows.push_back(rows[1]);
    // The first cell is the row's key; a new text makes the copy an added row and not a second row
    // with the key of the first weapon.
    rows.back()[0] = "Merged Axe";
  } else if (name == "armor.txt") {
    rows.pop_back();
  } else if (name == "skills.txt") {
    // The header gets the column's name and the rows below get m1, m2 and so on, so a value that
    // landed in the wrong row would show.
    for (size_t r = 0; r < rows.size(); ++r) rows[r].push_back(r == 0 ? "mine note" : "m" + std::to_string(r));
  }
}

// Keeps clear of the cells that mine_edits changes: in weapons.txt it takes row 2, column 11,
// against row 1, column 10 there. The two sides can therefore be merged without a conflict.
void theirs_edits(const std::string& name, Rows& rows) {
  if (name == "weapons.txt") {
    rows[2][11] = "99";
  } else if (name == "misc.txt") {
    rows[1][3] = "theirs";
  }
}

TEST(Merge, SampleSet) {
  fixture::TempDir root;
  const std::string base = (fs::path(TXTREBUILD_SOURCE_DIR) / "examples/template").string();
  edited_samples(root / "mine", {}, mine_edits);
  edited_samples(root / "theirs", {}, theirs_edits);
  const size_t tables = fixture::files_in(base).size();

  // A side merged with BASE gives that side.
  for (const char* side : {"mine", "theirs"}) {
    SCOPED_TRACE(side);
    const bool mine = std::string(side) == "mine";
    const fixture::RunResult result =
        run_merge(root.path(), {base, mine ? "mine" : base, mine ? base : "theirs", "out"});
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_TRUE(
        result.console.ends_with("conflicts 0\r\ntables written to out\r\nconflicts written to conflicts.txt\r\n"))
        << result.console;
    EXPECT_EQ(fixture::read_file(root / "conflicts.txt"), kConflictsHeader);
    EXPECT_EQ(fixture::files_in(root / "out").size(), tables);
    EXPECT_EQ(changes(root.path(), side, "out"), std::set<std::string>{});
    fs::remove_all(root / "out");
  }

  // Mods that ship only the tables they change: the result holds the changes of both.
  edited_samples(root / "mine-mod", {"weapons.txt", "armor.txt", "skills.txt"}, mine_edits);
  edited_samples(root / "theirs-mod", {"weapons.txt", "misc.txt", "monstats.txt"}, theirs_edits);
  const std::string monstats = fixture::read_file(root / "theirs-mod/monstats.txt");
  std::string lf = monstats;
  lf.erase(std::remove(lf.begin(), lf.end(), '\r'), lf.end());
  fixture::write_file(root / "theirs-mod/monstats.txt", lf);
  fixture::RunResult result = run_merge(root.path(), {base, "mine-mod", "theirs-mod", "out"});
  EXPECT_EQ(result.exit_status, 0);
  // MINE's cells: the changed damage and the added weapon's cells.
  const Rows added = parse(fixture::read_file(root / "mine-mod/weapons.txt"));
  const std::string from_mine =
      std::to_string(1 + std::count_if(added.back().begin(), added.back().end(),
                                       [](const std::string& cell) { return !cell.empty(); }));
  EXPECT_EQ(result.console,
            lines({"armor.txt: from mine only", "misc.txt: from theirs only", "monstats.txt: from theirs only",
                   "skills.txt: from mine only",
                   "weapons.txt: from mine " + from_mine +
                       " cells, from theirs 1 cells; rows added 1, removed 0; columns added 0, removed 0; conflicts 0",
                   "total: tables merged 1, from one side only 4; from mine " + from_mine +
                       " cells, from theirs 1 cells; rows added 1, removed 0; columns added 0, removed 0; conflicts 0",
                   "tables written to out", "conflicts written to conflicts.txt"}));
  EXPECT_EQ(fixture::read_file(root / "out/monstats.txt"), lf);
  std::set<std::string> both = changes(root.path(), base, "mine-mod");
  both.merge(changes(root.path(), base, "theirs-mod"));
  EXPECT_EQ(changes(root.path(), base, "out"), both);

  // Both change the same weapon cell: listed, MINE's kept.
  const Rows weapons = parse(fixture::read_file(fs::path(base) / "weapons.txt"));
  edited_samples(root / "theirs-mod", {"weapons.txt"}, [](const std::string&, Rows& rows) { rows[1][10] = "55"; });
  result = run_merge(root.path(), {base, "mine-mod", "theirs-mod", "out"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(fixture::read_file(root / "conflicts.txt"),
            kConflictsHeader + lines(open_lines({"weapons.txt\t" + weapons[1][0] + "\t" + weapons[0][10] + "\t" +
                                                 weapons[1][10] + "\t77\t55\t"})));
  EXPECT_EQ(parse(fixture::read_file(root / "out/weapons.txt"))[1][10], "77");
}

}  // namespace
