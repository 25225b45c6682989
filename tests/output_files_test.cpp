// Output files a user can trust after any failure: each file in the output folder is whole (the
// new one, or the one that was there before), and the exit status and the failed list name every
// table that was not written.
#include <gtest/gtest.h>

#include <set>

#include "base/files.h"
#include "base/registry.h"
#include "sample_kit.h"
#include "support/fixture.h"

using fixture::RunTree;
namespace fs = std::filesystem;

namespace {

using Files = std::map<std::string, std::string>;

const Files& plain_outputs() {
  static const Files* outputs = [] {
    RunTree tree;
    samples::write_all_samples({tree.template_dir, tree.bin_dir});
    const fixture::RunResult run = fixture::run_tree(tree, {"-all"});
    EXPECT_EQ(run.exit_status, 0) << run.console;
    return new Files(fixture::files_in(tree.output_dir));
  }();
  return *outputs;
}

std::string earlier(const std::string& name) { return "an earlier run's " + name + "\r\n"; }

// A tree with the sample set and an earlier run's file of every output name.
void prepare(const RunTree& tree) {
  samples::write_all_samples({tree.template_dir, tree.bin_dir});
  fs::create_directories(tree.output_dir);
  for (const auto& [name, bytes] : plain_outputs()) fixture::write_file(tree.output_dir / name, earlier(name));
}

size_t lines(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

std::string failed_list(const std::string& console) {
  const size_t at = console.find("Failed list:\r\n");
  return at == std::string::npos ? "" : console.substr(at);
}

// Every file of the output folder is the new file, the earlier one, or (for a module that failed
// after its first conversion) that first conversion, whole; no temporary is left; every module
// whose table was not written anew is in the failed list.
void expect_whole_files(const RunTree& tree, const fixture::RunResult& run) {
  const Files& plain = plain_outputs();
  const std::string failed = failed_list(run.console);
  size_t kept = 0;
  for (const auto& [name, bytes] : fixture::files_in(tree.output_dir)) {
    const auto expected = plain.find(name);
    ASSERT_NE(expected, plain.end()) << "left behind: " << name;
    if (bytes == expected->second) continue;
    const std::string module = files::ascii_lower(fs::path(name).stem().string());
    if (module_index(module) < kModuleCount) {
      EXPECT_NE(failed.find("\r\n" + module + "\r\n"), std::string::npos) << name << " not new, " << module << " not failed";
    }
    if (bytes == earlier(name)) {
      ++kept;
      continue;
    }
    // A first conversion: the same rows as the final one.
    EXPECT_EQ(lines(bytes), lines(expected->second)) << name;
    EXPECT_EQ(bytes.substr(0, bytes.find("\r\n")), expected->second.substr(0, expected->second.find("\r\n"))) << name;
  }
  EXPECT_GT(kept, 0U);
}

}  // namespace

TEST(OutputFiles, AFullDiskFailsTheTablesItCannotHoldAndKeepsEveryFileWhole) {
  if (fixture::testing_windows_program()) GTEST_SKIP() << "runs the Linux program under a file size limit";
  for (const uint64_t limit : {1024U, 3000U}) {
    RunTree tree;
    prepare(tree);
    const Files inputs = tree.inputs();
    const fixture::RunResult run = fixture::run_with_file_size_limit(
        tree.root.path(),
        {"-template", tree.template_dir.string(), "-bin", tree.bin_dir.string(), "-output", tree.output_dir.string(),
         "-all"},
        limit);
    EXPECT_EQ(run.exit_status, 1) << limit;
    EXPECT_NE(run.console.find("write txt file fail\r\n"), std::string::npos) << limit;
    EXPECT_NE(failed_list(run.console), "") << limit;
    expect_whole_files(tree, run);
    EXPECT_EQ(tree.inputs(), inputs);
  }
}

TEST(OutputFiles, AnOutputNameTakenByAFolderFailsOnlyItsModule) {
  RunTree tree;
  samples::write_all_samples({tree.template_dir, tree.bin_dir});
  fs::create_directories(tree.output_dir / "gamble.txt");
  const fixture::RunResult run = fixture::run_tree(tree, {"-all"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(failed_list(run.console), "Failed list:\r\ngamble\r\n\r\npress RETURN to exit!\r\n") << run.console;
  EXPECT_NE(run.console.find("write txt file fail\r\n\t" + fixture::program_path(tree.output_dir, "gamble.txt")),
            std::string::npos)
      << run.console;
  EXPECT_TRUE(fs::is_directory(tree.output_dir / "gamble.txt"));
  Files expected = plain_outputs();
  expected.erase("gamble.txt");
  Files written = fixture::files_in(tree.output_dir);
  written.erase("gamble.txt");
  EXPECT_EQ(written, expected);
}

TEST(OutputFiles, AnEarlierRunsFilesAreReplacedWhole) {
  RunTree tree;
  prepare(tree);
  const fixture::RunResult run = fixture::run_tree(tree, {"-all"});
  EXPECT_EQ(run.exit_status, 0) << run.console;
  EXPECT_EQ(fixture::files_in(tree.output_dir), plain_outputs());
}
