// End-to-end runs of the program: settings, confirmation, summary, log and exit status.
#include <gtest/gtest.h>

#include "base/log.h"
#include "support/fixture.h"

using fixture::Bin;
using fixture::RunTree;
using fixture::table;
namespace fs = std::filesystem;

namespace {

// The template holds a header and one row of two blank cells, and the .bin one 12-byte record with
// "rin" at offset 0. A good run therefore writes a single row, with "rin" in both columns.
void add_gamble(const RunTree& tree) {
  tree.add_template("gamble", table({{"name", "code"}, {"", ""}}));
  tree.add_bin("gamble", Bin(12).record().text(0, "rin").bytes());
}

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(Run, OneModuleWithTcOffset) {
  RunTree tree;
  add_gamble(tree);
  // Snapshot of the inputs, compared again after the run to prove that converting leaves the
  // template and the .bin as they were.
  const auto before = tree.inputs();
  const fixture::RunResult run = fixture::run_tree(tree, {"-file", "gamble"});
  EXPECT_EQ(run.exit_status, 0);
  // Compared as an exact prefix, so any change in wording or order shows up here. The prompt has
  // no line end of its own, which is why the first banner follows "(y/n)" directly.
  const std::string head = "    tc offset 0\r\nset tc to 0\r\nArgs:\r\n    template path " + tree.template_dir.string() +
                           "\r\n    bin path " + tree.bin_dir.string() + "\r\n    output path " +
                           tree.output_dir.string() + "\r\n    module gamble\r\nconfirm start?(y/n)" +
                           "****************[18]****************\r\n****************gamble****************\r\n" +
                           "****************phase 1****************\r\n";
  EXPECT_EQ(run.console.substr(0, head.size()), head);
  EXPECT_TRUE(contains(run.console, "****************phase 5****************\r\n****************success****************\r\n"
                                    "****************gamble****************\r\n\r\n\r\n"
                                    "finished" TXT_FULL_STOPS "total 86" TXT_FULL_STOPS "success 1!\r\n"
                                    "press RETURN to exit!\r\n"));
  EXPECT_EQ(tree.output("gamble"), table({{"name", "code"}, {"rin", "rin"}}));
  // The log holds exactly the console's bytes.
  EXPECT_EQ(fixture::read_file(tree.root / "output.txt"), run.console);
  EXPECT_EQ(tree.inputs(), before);

  // The second run reuses the same tree, so it also converts over the output file left by the
  // first one.
  const fixture::RunResult with_tc = fixture::run_program(
      tree.root.path(), {"-tc", "5", "-template", tree.template_dir.string(), "-bin", tree.bin_dir.string(), "-output",
                         tree.output_dir.string(), "-file", "gamble"});
  EXPECT_TRUE(contains(with_tc.console, "    tc offset 5\r\nset tc to 5\r\n"));
  EXPECT_TRUE(contains(with_tc.console, "success 1!\r\n"));
}

TEST(Run, DeclinedConfirmationConvertsNothing) {
  // A refusal, a bare line end and an empty answer all count as "no". The tree is built anew for
  // each, so that one answer cannot hide what another left behind.
  for (const char* answer : {"n", "\n", ""}) {
    RunTree tree;
    add_gamble(tree);
    const fixture::RunResult run = fixture::run_program(
        tree.root.path(),
        {"-template", tree.template_dir.string(), "-bin", tree.bin_dir.string(), "-output", tree.output_dir.string()},
        answer);
    EXPECT_EQ(run.exit_status, 0);
    // The prompt must be the last thing printed. Without -file the settings show "all module".
    EXPECT_TRUE(run.console.ends_with("    all module\r\nconfirm start?(y/n)")) << run.console;
    // RunTree does not make the output directory itself, so its absence shows that nothing is
    // created before the confirmation.
    EXPECT_FALSE(fs::exists(tree.output_dir));
  }
}

TEST(Run, HelpText) {
  fixture::TempDir dir;
  // The argument appears in none of the usage lines, yet the run prints the usage text and exits
  // with status 0.
  const fixture::RunResult run = fixture::run_program(dir.path(), {"-help-me"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.console,
            "Usage: " + fixture::program_name() + " [args]\r\n    -tc <specific tc offset>\r\n    -template <template path>\r\n"
            "    -bin <bin path>\r\n    -output <output txt path>\r\n    -all | -file <specific file prefix>\r\n");
  // Printing the usage must not leave a log file in the working directory.
  EXPECT_FALSE(fs::exists(dir / "output.txt"));
}

TEST(Run, FailedModuleGivesExitStatusOneAndTheFailedList) {
  RunTree tree;  // no gamble files at all
  const fixture::RunResult run = fixture::run_tree(tree, {"-file", "gamble"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_TRUE(contains(run.console, "open template file fail\r\n"));
  EXPECT_TRUE(contains(run.console, "[error]: src/driver/driver.cpp-"));
  // The total stays at 86 although a single module was asked for, so it is not the sum of the
  // success and failed counts. The match ends right after the source file name, which keeps the
  // test independent of whatever follows it.
  EXPECT_TRUE(contains(run.console, "finished" TXT_FULL_STOPS "total 86" TXT_FULL_STOPS "success 0" TXT_FULL_STOPS
                                    "failed 1!\r\n[error]: src/driver/driver.cpp-"));
  EXPECT_TRUE(contains(run.console, "\tFailed list:\r\ngamble\r\n\r\npress RETURN to exit!\r\n"));
}

TEST(Run, DirectoryNamesAreOnlyPaths) {
  RunTree tree;
  // (A double quote cannot be part of a Windows file name.)
  const std::string odd = fixture::testing_windows_program() ? "out dir 'q' & ; $(touch pwned) `touch pwned2`"
                                                             : "out dir 'q' \"d\" & ; $(touch pwned) `touch pwned2`";
  add_gamble(tree);
  // Each part stays at 100 characters because file systems commonly limit a single name to 255.
  // Three of them take the whole path past 300.
  const std::string long_part(100, 'x');  // the whole path is far over 255 characters
  // None of these directories exists yet, so the program has to create the whole chain.
  const fs::path output = tree.root / odd / long_part / long_part / long_part / "nested";
  const fixture::RunResult run = fixture::run_program(
      tree.root.path(), {"-template", tree.template_dir.string(), "-bin", tree.bin_dir.string(), "-output",
                         output.string(), "-file", "gamble"});
  EXPECT_EQ(run.exit_status, 0) << run.console;
  EXPECT_EQ(fixture::read_file(output / "gamble.txt"), table({{"name", "code"}, {"rin", "rin"}}));
  // The directory name carries two touch commands. If the name ever went through a shell, they
  // would run and leave these files behind.
  EXPECT_FALSE(fs::exists(tree.root / "pwned"));
  EXPECT_FALSE(fs::exists(tree.root / "pwned2"));
}

TEST(Run, OutputDirectoryThatCannotBeCreated) {
  RunTree tree;
  add_gamble(tree);
  // A plain file in the place of a parent directory makes the creation fail whatever rights the
  // user has.
  fixture::write_file(tree.root / "plainfile", "x");
  const fs::path output = tree.root / "plainfile" / "out";
  const fixture::RunResult run = fixture::run_program(
      tree.root.path(), {"-template", tree.template_dir.string(), "-bin", tree.bin_dir.string(), "-output",
                         output.string(), "-file", "gamble"});
  EXPECT_EQ(run.exit_status, 1);
  // The run does not end at the directory error: the module is still tried and reports its own
  // failure, hence the two messages.
  EXPECT_TRUE(contains(run.console, "cannot create output directory " + output.string() + "\r\n"));
  EXPECT_TRUE(contains(run.console, "create txt file fail\r\n"));
}

TEST(Run, OutputDirectoryEqualToTemplateDirectory) {
  RunTree tree;
  add_gamble(tree);
  const auto before = tree.inputs();
  // With the output directory set to the template directory, gamble.txt would be both source and
  // target. The module has to fail before it opens the file for writing, or the template would be
  // lost.
  const fixture::RunResult run = fixture::run_program(
      tree.root.path(), {"-template", tree.template_dir.string(), "-bin", tree.bin_dir.string(), "-output",
                         tree.template_dir.string(), "-file", "gamble"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_TRUE(contains(run.console, "is an input of this table: not converted"));
  EXPECT_EQ(tree.inputs(), before);
}
