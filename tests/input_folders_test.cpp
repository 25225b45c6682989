// Input folders as users have them: file names in another capitalisation, templates with "\n"
// line ends, no last line end, short rows, read-only folders, missing folders. Each run of the
// sample set is compared with the plain run of the same set.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <set>

#include "base/files.h"
#include "sample_kit.h"
#include "support/fixture.h"
#include "support/in_process.h"

using fixture::contains;
using fixture::RunTree;
namespace fs = std::filesystem;

namespace {

using Files = std::map<std::string, std::string>;

// The tables that are copied byte for byte rather than converted.
const std::set<std::string> kCopiedTables = {"cubemod",     "cubetype", "SoundEnviron", "weaponclass",    "monname",
                                             "treasureclass", "string", "patchstring",  "expansionstring"};

// The output files are held by name with their bytes, because the tree they came from does not
// outlive run_samples.
struct SampleRun {
  fixture::RunResult run;
  Files outputs;
};

// Writes the sample set, lets change alter its folders, runs every module and collects the
// output folder.
SampleRun run_samples(const std::function<void(const RunTree&)>& change = {}) {
  RunTree tree;
  samples::write_all_samples({tree.template_dir, tree.bin_dir});
  if (change) change(tree);
  SampleRun result{fixture::run_tree(tree, {"-all"}), {}};
  result.outputs = fixture::files_in(tree.output_dir);
  return result;
}

// Runs the unchanged set on the first call and hands the same result to each later caller, so the
// tests share one baseline. The object is not deleted, which keeps the reference valid until the
// process ends. Callers must not alter it.
const SampleRun& plain_run() {
  static const SampleRun* run = new SampleRun(run_samples());
  return *run;
}

// Goes through a second name because the old and the new one may differ only in case, which some
// file systems take for the same file. With to_lower, "Armor.txt" becomes "armor.txt.renamed" and
// then "armor.txt".
void rename_all(const fs::path& dir, char (*convert)(char)) {
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    for (char& c : name) c = convert(c);
    // The suffix is added after the conversion, so it has the same 8 characters whichever way the
    // case goes, and the second pass can cut it by length.
    fs::rename(entry.path(), dir / (name + ".renamed"));
  }
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    fs::rename(entry.path(), dir / name.substr(0, name.size() - 8));
  }
}

char to_lower(char c) { return files::ascii_lower(c); }
// Works on ASCII letters alone, whatever the locale: digits, dots and underscores pass through
// unchanged.
char to_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Rewrites every converted table's template with change applied to its text.
void change_templates(const RunTree& tree, const std::function<std::string(std::string)>& change) {
  for (const auto& entry : fs::directory_iterator(tree.template_dir)) {
    // Changed line ends in a copied table would be copied into the output, which would then
    // rightly differ from the plain run.
    if (kCopiedTables.count(entry.path().stem().string()) > 0) continue;
    fixture::write_file(entry.path(), change(fixture::read_file(entry.path())));
  }
}

// Removes a "\r" only where "\n" follows: "a\r\nb\rc" becomes "a\nb\rc". A lone "\r", even as the
// last byte, is kept.
std::string lf_line_ends(std::string text) {
  std::string lf;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lf += text[i];
  }
  return lf;
}

}  // namespace

TEST(InputFolders, OtherCapitalisationAndLfTemplatesConvertAsThePlainSet) {
  const SampleRun& plain = plain_run();
  // The plain run is the measure for the cases below, so nothing is worth comparing if it failed.
  ASSERT_EQ(plain.run.exit_status, 0) << plain.run.console;
  struct Case {
    const char* what;
    std::function<void(const RunTree&)> change;
  };
  const Case cases[] = {
      {"lower-case names",
       [](const RunTree& t) {
         rename_all(t.template_dir, to_lower);
         rename_all(t.bin_dir, to_lower);
       }},
      {"upper-case names",
       [](const RunTree& t) {
         rename_all(t.template_dir, to_upper);
         rename_all(t.bin_dir, to_upper);
       }},
      {"lf line ends", [](const RunTree& t) { change_templates(t, lf_line_ends); }},
      {"no last line end",
       [](const RunTree& t) {
         // Counts on the text ending in "\r\n", as the sample templates do, and takes off just
         // those two bytes.
         change_templates(t, [](std::string text) { return text.substr(0, text.size() - 2); });
       }},
  };
  for (const Case& test : cases) {
    const SampleRun changed = run_samples(test.change);
    EXPECT_EQ(changed.run.exit_status, 0) << test.what << "\n" << changed.run.console;
    EXPECT_TRUE(contains(changed.run.console, "success 86!\r\n")) << test.what;
    // The loop below walks the plain outputs and would not notice an extra file; the equal count
    // rules that out.
    EXPECT_EQ(changed.outputs.size(), plain.outputs.size()) << test.what;
    for (const auto& [name, bytes] : plain.outputs) {
      const auto found = changed.outputs.find(name);
      // Must stop the test here, as the next line reads through the iterator.
      ASSERT_NE(found, changed.outputs.end()) << test.what << ": no " << name;
      EXPECT_EQ(found->second, bytes) << test.what << ": " << name;
    }
  }
  // Index 2 is the "lf line ends" entry, so the order of the cases matters. The set is run again
  // because the loop does not keep its consoles.
  const SampleRun lf = run_samples(cases[2].change);
  EXPECT_TRUE(contains(lf.run.console, "line ends of ")) << lf.run.console;
  EXPECT_TRUE(contains(lf.run.console, "weapons.txt read as CRLF\r\n")) << lf.run.console;
}

TEST(InputFolders, ShortRowsAndLoneCarriageReturnsKeepEveryReferenceElsewhere) {
  const SampleRun& plain = plain_run();
  // One row each of these ends after its first cell; a colors row has a lone "\r" in its first
  // cell.
  const std::vector<std::string> cut = {"skills", "weapons", "missiles", "monstats"};
  const SampleRun changed = run_samples([&cut](const RunTree& t) {
    for (const std::string& name : cut) {
      const fs::path path = t.template_dir / (name + ".txt");
      std::string text = fixture::read_file(path);
      // The inner search finds the end of the header, the outer one the end of the first data row.
      // In "h\r\na\tb\r\nc\td\te\r\n" they give 1 and 6, so the second data row starts at 8.
      const size_t row = text.find("\r\n", text.find("\r\n") + 2) + 2;  // the second data row
      const size_t tab = text.find('\t', row);
      // Erases from the first tab up to the line end, which itself stays. In the same example that
      // is 4 characters from 9, leaving "c\r\n".
      text.erase(tab, text.find("\r\n", row) - tab);
      fixture::write_file(path, text);
    }
    const fs::path colors = t.template_dir / "colors.txt";
    std::string text = fixture::read_file(colors);
    // Lands at the end of the first cell of the first data row. colors is not in cut, so its
    // output must still equal that of the plain run.
    text.insert(text.find("\t", text.find("\r\n") + 2), "\rnote");
    fixture::write_file(colors, text);
  });
  EXPECT_EQ(changed.run.exit_status, 0) << changed.run.console;
  for (const std::string& name : cut) {
    EXPECT_TRUE(contains(changed.run.console, "1 fail1 at lineend\r\n")) << name;
  }
  size_t compared = 0;
  for (const auto& [name, bytes] : plain.outputs) {
    const std::string stem = fs::path(name).stem().string();
    // The shortened tables may differ from the plain run themselves; what is tested is that tables
    // referring to them do not.
    if (std::find(cut.begin(), cut.end(), stem) != cut.end()) continue;
    EXPECT_EQ(changed.outputs.at(name), bytes) << name;
    ++compared;
  }
  // Guards against a loop that compared little or nothing, which would pass without proving
  // anything.
  EXPECT_GT(compared, 80U);
}

TEST(InputFolders, ReadOnlyInputFoldersAreOnlyRead) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  const SampleRun& plain = plain_run();
  RunTree tree;
  samples::write_all_samples({tree.template_dir, tree.bin_dir});
  // Read before the permissions change, to be compared with the folders after the run.
  const Files templates = fixture::files_in(tree.template_dir);
  const Files bins = fixture::files_in(tree.bin_dir);
  for (const fs::path& dir : {tree.template_dir, tree.bin_dir}) {
    for (const auto& entry : fs::directory_iterator(dir)) {
      fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    // Without write permission on the folder, no file in it can be created, renamed or deleted.
    // Execute stays, as files inside cannot be opened without it.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  }
  const fixture::RunResult run = fixture::run_tree(tree, {"-all"});
  // Given back before the checks, since deleting the files afterwards needs write permission on
  // their folder.
  for (const fs::path& dir : {tree.template_dir, tree.bin_dir}) fs::permissions(dir, fs::perms::owner_all);
  EXPECT_EQ(run.exit_status, 0) << run.console;
  EXPECT_TRUE(contains(run.console, "success 86!\r\n"));
  EXPECT_EQ(fixture::files_in(tree.template_dir), templates);
  EXPECT_EQ(fixture::files_in(tree.bin_dir), bins);
  EXPECT_EQ(fixture::files_in(tree.output_dir), plain.outputs);
}

TEST(InputFolders, AMissingInputFolderIsSaidOnce) {
  const fixture::TempDir dir;
  const fixture::RunResult run = fixture::run_program(
      dir.path(), {"-template", "no-templates", "-bin", "no-bins", "-output", "out", "-file", "gamble"});
  EXPECT_EQ(run.exit_status, 1);
  // One unbroken piece of console text, from the prompt, which has no line end, to the first
  // banner. It holds only if each folder is reported a single time, templates first, with nothing
  // in between.
  const std::string expected =
      "confirm start?(y/n)cannot find template folder no-templates\r\ncannot find bin folder no-bins\r\n"
      "****************[";
  EXPECT_TRUE(contains(run.console, expected)) << run.console;
  // With the folders there, nothing is said.
  fs::create_directories(dir / "no-templates");
  fs::create_directories(dir / "no-bins");
  // Empty folders are enough here: the conversion may still fail for want of files, and only the
  // absence of the folder message is checked.
  EXPECT_FALSE(contains(fixture::run_program(dir.path(), {"-template", "no-templates", "-bin", "no-bins", "-output",
                                                          "out", "-file", "gamble"})
                            .console,
                        "cannot find"));
}

TEST(InputFolders, TheScratchFolderIsGoneWhenTheRunEnds) {
  // The Windows program's temporary folder is the runner's own (wine's %TEMP%), which also keeps
  // the runner's files: only the Linux program is watched here.
  if (fixture::testing_windows_program()) GTEST_SKIP() << "the temporary folder of a runner is not the test's";
  const fixture::TempDir temporary;
  const char* saved = std::getenv("TMPDIR");
  // Copied because setenv may invalidate the pointer from getenv. The pointer is later tested only
  // for null, to tell an unset variable from an empty one.
  const std::string restore = saved != nullptr ? saved : "";
  ::setenv("TMPDIR", temporary.path().c_str(), 1);
  struct Case {
    const char* what;
    std::function<void(const RunTree&)> change;
    int exit_status;
  };
  const Case cases[] = {
      {"every module succeeds", {}, 0},
      {"levels fails after the join", [](const RunTree& t) { fs::remove(t.template_dir / "levels.txt"); }, 1},
  };
  for (const Case& test : cases) {
    const SampleRun run = run_samples(test.change);
    // EXPECT rather than ASSERT, so that a failed case still reaches the lines that restore
    // TMPDIR.
    EXPECT_EQ(run.run.exit_status, test.exit_status) << test.what;
    // By now run_samples has returned and its own tree is gone too, so anything still here was
    // left behind by the run.
    EXPECT_TRUE(fs::is_empty(temporary.path())) << test.what;
  }
  // The variable belongs to the whole test process, and later tests and the programs they start
  // would otherwise be pointed at a deleted folder.
  if (saved != nullptr) {
    ::setenv("TMPDIR", restore.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
}
