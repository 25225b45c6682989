// txtrebuild-changes end to end: the built program on small folders of tables, its changes file
// and its console compared byte for byte.
#include <gtest/gtest.h>

#include <cstdint>

#include "support/fixture.h"

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

using fixture::write_folder;
using Files = fixture::FolderFiles;

// The case lists hold only what follows this line: the expected file is built as this header plus
// the joined lines, so an empty list means a file of the header alone.
const std::string kHeader = "table\trow\tcolumn\tbefore\tafter\r\n";

// Ends each line with "\r\n", the last one too, so the lists below can be written without line
// ends and still be compared byte for byte.
const auto& lines = fixture::crlf_lines;

// The option --exact is passed in each run of these tests: without it, cells the game compiles
// alike, such as 0 and an empty number, would count as no change. The folder names in args are
// relative to cwd.
fixture::RunResult run_changes(const fs::path& cwd, const std::vector<std::string>& args) {
  return fixture::run_command({TXTREBUILD_CHANGES_EXE, "--exact"}, cwd, args, "");
}

// The expected lists are compared whole and in order. The before and after files are written to
// folders of those names under one temporary root.
struct Case {
  const char* what;
  Files before;
  Files after;
  std::vector<std::string> console;
  std::vector<std::string> changes;  // the lines after the header
  // Kept as the last member so that a case may leave it out and get the program's own default. A
  // path that differs from the default is passed as the third argument, relative to the root.
  std::string changes_file = "changes.txt";
};

// Expected changes follow the rows of AFTER in their order, then the removed rows of BEFORE;
// within a row come the columns of AFTER, then those only in BEFORE. In the weapons case club
// gives 2 lines, axe 1, dart 4 and bow 4, which makes the 11 cells changed. A cell that is empty
// on one side and absent on the other gives no line, such as club under old.
const std::vector<Case>& cases() {
  // In the skills case the second lvl pairs with the second, 2 against 5, and the third has no
  // partner, so it counts as a removed column beside the added mana. In the blob case the header
  // of AFTER has one cell, so the second cell of its row is past the header and only the first,
  // two zero bytes, is reported. Uppercase sorts before lowercase in byte order, which puts
  // Notes.TXT and ZETA.TXT ahead of armor.txt.
  static const std::vector<Case> all = {
      {"rows pair by name: moved, changed, added and removed rows and columns",
       {{"weapons.txt", "name\tcost\tspeed\told\r\naxe\t10\t5\tx\r\nbow\t20\t7\ty\r\nclub\t5\t3\t\r\n"}},
       {{"weapons.txt", "name\tspeed\tcost\tnew\r\nclub\t3\t6\tn\r\naxe\t5\t10\t\r\ndart\t1\t2\tz\r\n"}},
       {"weapons.txt: cells changed 11; rows changed 2, added 1, removed 1; columns added 1, removed 1",
        "total: tables changed 1 of 1, only in one folder 0; cells changed 11; rows changed 2, added 1, removed 1; "
        "columns added 1, removed 1",
        "changes written to changes.txt"},
       {"weapons.txt\tclub\tcost\t5\t6", "weapons.txt\tclub\tnew\t\tn", "weapons.txt\taxe\told\tx\t",
        "weapons.txt\tdart\tname\t\tdart", "weapons.txt\tdart\tspeed\t\t1", "weapons.txt\tdart\tcost\t\t2",
        "weapons.txt\tdart\tnew\t\tz", "weapons.txt\tbow\tname\tbow\t", "weapons.txt\tbow\tspeed\t7\t",
        "weapons.txt\tbow\tcost\t20\t", "weapons.txt\tbow\told\ty\t"}},
      // A repeated first cell in BEFORE and an empty one in AFTER: rows pair by number. Cells past
      // the header are ignored, a blank line is a row of empty cells.
      {"rows pair by position when a first cell repeats or is empty",
       {{"levels.txt", "level\tname\r\n1\ta\r\n1\tb\r\n3\tc\r\n"}},
       {{"levels.txt", "level\tname\r\n1\ta\textra\r\n\r\n"}},
       {"levels.txt: cells changed 4; rows changed 1, added 0, removed 1; columns added 0, removed 0",
        "total: tables changed 1 of 1, only in one folder 0; cells changed 4; rows changed 1, added 0, removed 1; "
        "columns added 0, removed 0",
        "changes written to changes.txt"},
       {"levels.txt\t2\tlevel\t1\t", "levels.txt\t2\tname\tb\t", "levels.txt\t3\tlevel\t3\t",
        "levels.txt\t3\tname\tc\t"}},
      {"a repeated header text pairs occurrence by occurrence",
       {{"skills.txt", "id\tlvl\tlvl\tlvl\r\nfire\t1\t2\t3\r\n"}},
       {{"skills.txt", "id\tlvl\tmana\tlvl\r\nfire\t1\t9\t5\r\n"}},
       {"skills.txt: cells changed 3; rows changed 1, added 0, removed 0; columns added 1, removed 1",
        "total: tables changed 1 of 1, only in one folder 0; cells changed 3; rows changed 1, added 0, removed 0; "
        "columns added 1, removed 1",
        "changes written to changes.txt"},
       {"skills.txt\tfire\tmana\t\t9", "skills.txt\tfire\tlvl\t2\t5", "skills.txt\tfire\tlvl\t3\t"}},
      // Tables are named as in AFTER and ordered by byte order of that name.
      {"tables pair by name in any case; a table in one folder only is named",
       {{"Armor.txt", "code\tname\r\nhax\tHand Axe\r\n"},
        {"gems.txt", "code\r\ngcv\r\n"},
        {"Zeta.txt", "id\tv\r\nk\t1\r\n"},
        {"readme.md", "not a table"}},
       {{"armor.txt", "code\tname\nhax\tHatchet\n"},
        {"Notes.TXT", "x\r\n"},
        {"ZETA.TXT", "id\tv\nk\t2"},
        {"readme.md", "not a table either"}},
       {"only in after: Notes.TXT",
        "ZETA.TXT: cells changed 1; rows changed 1, added 0, removed 0; columns added 0, removed 0",
        "armor.txt: cells changed 1; rows changed 1, added 0, removed 0; columns added 0, removed 0",
        "only in before: gems.txt",
        "total: tables changed 2 of 2, only in one folder 2; cells changed 2; rows changed 2, added 0, removed 0; "
        "columns added 0, removed 0",
        "changes written to changes.txt"},
       {"ZETA.TXT\tk\tv\t1\t2", "armor.txt\thax\tname\tHand Axe\tHatchet"}},
      {"LF and CRLF tables with equal cells have no changes",
       {{"crlf.txt", "a\tb\r\nx\t1\r\ny\t\r\n"}, {"empty.txt", ""}},
       {{"crlf.txt", "a\tb\nx\t1\ny\t"}, {"empty.txt", ""}},
       {"total: tables changed 0 of 2, only in one folder 0; cells changed 0; rows changed 0, added 0, removed 0; "
        "columns added 0, removed 0",
        "changes written to changes.txt"},
       {}},
      // Only the "\r" of a "\r\n" line end is dropped; cells keep every other byte.
      {"a binary file named .txt is compared as lines of cells",
       {{"blob.txt", "\x7f" "ELF\x02\x01\0\0"s}},
       {{"blob.txt", "\x7f" "ELF\x02\x01\0\x01\n\0\0\t\xff\xfe\r\r\n"s}},
       {"blob.txt: cells changed 1; rows changed 0, added 1, removed 0; columns added 1, removed 1",
        "total: tables changed 1 of 1, only in one folder 0; cells changed 1; rows changed 0, added 1, removed 0; "
        "columns added 1, removed 1",
        "changes written to changes.txt"},
       {"blob.txt\t\0\0\t\x7f" "ELF\x02\x01\0\x01\t\t\0\0"s}},
      // An earlier changes file inside a compared folder is not a table: it is replaced.
      {"an earlier changes file in AFTER is left out and replaced",
       {{"t.txt", "k\tv\r\na\t1\r\n"}},
       {{"t.txt", "k\tv\r\na\t2\r\n"}, {"changes.txt", kHeader + "t.txt\ta\tv\t0\t1\r\n"}},
       {"t.txt: cells changed 1; rows changed 1, added 0, removed 0; columns added 0, removed 0",
        "total: tables changed 1 of 1, only in one folder 0; cells changed 1; rows changed 1, added 0, removed 0; "
        "columns added 0, removed 0",
        "changes written to after/changes.txt"},
       {"t.txt\ta\tv\t1\t2"},
       "after/changes.txt"},
  };
  // The list is static, so the reference stays valid for the loop of the caller.
  return all;
}

TEST(Changes, FoldersCompareCellByCell) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.what);
    // A new root for each case keeps the tables and the changes file of one case out of the next.
    fixture::TempDir root;
    write_folder(root / "before", c.before);
    write_folder(root / "after", c.after);
    std::vector<std::string> args = {"before", "after"};
    // Leaving the argument out is the only way to test the default name, so it is passed just for
    // a case that names another path.
    if (c.changes_file != "changes.txt") args.push_back(c.changes_file);
    const fixture::RunResult result = run_changes(root.path(), args);
    // Differences between the folders are no error: the exit status is 0 with changes and without.
    EXPECT_EQ(result.exit_status, 0);
    EXPECT_EQ(result.console, lines(c.console));
    EXPECT_EQ(fixture::read_file(root / c.changes_file), kHeader + lines(c.changes));
    // Only BEFORE is read back here. In the last case AFTER holds the earlier changes file, whose
    // bytes are meant to be replaced.
    for (const auto& [name, bytes] : c.before) EXPECT_EQ(fixture::read_file(root / "before" / name), bytes);
  }
}

// Random bytes in files named .txt: any bytes are lines of cells, never a crash or a hang.
TEST(Changes, RandomBytesAreCompared) {
  fixture::TempDir root;
  // Captured by reference below, so that random_bytes can carry the state on from one call to the
  // next. Braced lists are evaluated from left to right, which keeps the order of the calls fixed.
  uint32_t state = 12345;
  const auto random_file = [&state](size_t size) { return fixture::random_bytes(state, size); };
  // The second pair sets a table of 3 bytes against one of 70000, the first two tables of equal
  // size.
  write_folder(root / "before", {{"a.txt", random_file(100000)}, {"b.txt", random_file(3)}});
  write_folder(root / "after", {{"a.txt", random_file(100000)}, {"b.txt", random_file(70000)}});
  const fixture::RunResult result = run_changes(root.path(), {"before", "after"});
  EXPECT_EQ(result.exit_status, 0);
  // The counts depend on the random bytes, so only the closing line is compared. The "\r\n" in
  // front of it demands that some other line was printed before.
  EXPECT_TRUE(result.console.ends_with("\r\nchanges written to changes.txt\r\n")) << result.console;
  EXPECT_TRUE(fixture::read_file(root / "changes.txt").starts_with(kHeader));
}

// No exit status is stored, as 1 is expected for each of these cases. The console lines are the
// whole output, not just its start.
struct ErrorCase {
  const char* what;
  std::vector<std::string> args;
  std::vector<std::string> console;
};

// Every error leaves every file as it was (an earlier changes.txt too) and exits with 1.
TEST(Changes, BadFoldersAndChangesFilesAreRefused) {
  // With both folders bad, both messages are expected: the check does not stop at the first. A
  // changes file that is one of the compared tables is refused, since writing it would destroy an
  // input.
  const std::vector<ErrorCase> errors = {
      {"a missing BEFORE folder", {"missing", "after"}, {"cannot read folder missing: no such folder"}},
      {"AFTER is a file", {"before", "plain.txt"}, {"cannot read folder plain.txt: not a folder"}},
      {"both folders bad",
       {"missing", "plain.txt"},
       {"cannot read folder missing: no such folder", "cannot read folder plain.txt: not a folder"}},
      {"CHANGES_FILE in a missing folder",
       {"before", "after", "missing/changes.txt"},
       {"cannot write changes file missing/changes.txt"}},
      {"CHANGES_FILE is a folder", {"before", "after", "before"}, {"cannot write changes file before: it is a folder"}},
      {"CHANGES_FILE is a compared table",
       {"before", "after", "after/t.txt"},
       {"cannot write changes file after/t.txt: it is the table t.txt of folder after"}},
      {"too few arguments",
       {"before"},
       {"usage: txtrebuild-changes [--exact] [--html REPORT] BEFORE_DIR AFTER_DIR [CHANGES_FILE]",
        "  compares the .txt tables of the two folders cell by cell and writes every change",
        "  to CHANGES_FILE (default changes.txt); with --html also a page showing them to REPORT;",
        "  cells the game compiles alike (0 and an empty number) are no change, unless --exact"}},
  };
  for (const ErrorCase& e : errors) {
    SCOPED_TRACE(e.what);
    fixture::TempDir root;
    // The two tables differ in one cell, so a run that went ahead in spite of the error would have
    // a change to write.
    write_folder(root / "before", {{"t.txt", "k\tv\r\na\t1\r\n"}});
    write_folder(root / "after", {{"t.txt", "k\tv\r\na\t2\r\n"}});
    fixture::write_file(root / "plain.txt", "k\r\n");
    // This is the default changes file. Its earlier bytes show whether a refused run has touched
    // it.
    fixture::write_file(root / "changes.txt", "earlier\r\n");
    // Taken after the setup and before the run; the comparison at the end needs both states.
    const auto files = fixture::input_files({root.path()});
    const fixture::RunResult result = run_changes(root.path(), e.args);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.console, lines(e.console));
    // An empty list means that no file differs between the two states, whatever path the case
    // named for its output.
    EXPECT_EQ(fixture::changed_files(files, fixture::input_files({root.path()})), std::vector<std::string>{});
  }
}

}  // namespace
