/*
 * Checks how the worker count is read from a setting's text, that a pool finishes its jobs before
 * it is gone, and that a full run copes with a bad setting. The first two tests call the code
 * directly; the last goes through the environment.
 */
#include "driver/workers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <optional>

#include "sample_kit.h"
#include "support/fixture.h"
#include "support/in_process.h"

TEST(Workers, TheSettingTakesANumberFromZeroTo64AndIgnoresAnythingElse) {
  // One less than the usable processors, held to 0 to 8: 1 processor gives 0, 4 give 3, 16 give 8.
  const int fallback = std::clamp(usable_processors() - 1, 0, 8);
  EXPECT_EQ(worker_setting(nullptr).workers, fallback);
  EXPECT_EQ(worker_setting(nullptr).ignored, "");
  for (const auto& [value, workers] : {std::pair{"0", 0}, {"1", 1}, {"2", 2}, {"8", 8}, {"64", 64}}) {
    EXPECT_EQ(worker_setting(value).workers, workers) << value;
    EXPECT_EQ(worker_setting(value).ignored, "") << value;
  }
  // An empty value is reported as ignored, while a null one falls back silently.
  for (const char* value : {"", "65", "-1", "abc", " 2", "2 ", "2x", "+2", "99999999999999999999"}) {
    const WorkerSetting setting = worker_setting(value);
    EXPECT_EQ(setting.workers, fallback) << value;
    EXPECT_EQ(setting.ignored, "TXTREBUILD_THREADS=" + std::string(value) + " ignored: not a number from 0 to 64\r\n")
        << value;
  }
}

TEST(Workers, EveryJobRunsOnceBeforeThePoolIsGone) {
  std::atomic<int> runs = 0;
  {
    // The closing brace destroys the pool, and nothing else waits for the jobs before the count is
    // read.
    WorkerPool pool(3);
    for (int i = 0; i < 100; ++i) pool.run([&runs] { ++runs; });
  }
  EXPECT_EQ(runs.load(), 100);
}

// A value that is no number is said on the console (and in the log) first, and the run goes on
// with the default.
TEST(Workers, AnIgnoredSettingIsSaidAndTheRunGoesOn) {
  fixture::RunTree tree;
  samples::write_all_samples({tree.template_dir, tree.bin_dir});
  const char* before = std::getenv("TXTREBUILD_THREADS");
  // Copied because setenv may invalidate the pointer getenv returned; nullopt keeps unset apart
  // from empty.
  const std::optional<std::string> kept = before ? std::optional<std::string>(before) : std::nullopt;
  ::setenv("TXTREBUILD_THREADS", "many", 1);
  const fixture::RunResult run = fixture::run_tree(tree, {"-all"});
  if (kept) {
    ::setenv("TXTREBUILD_THREADS", kept->c_str(), 1);
  } else {
    ::unsetenv("TXTREBUILD_THREADS");
  }
  EXPECT_EQ(run.exit_status, 0) << run.console;
  EXPECT_TRUE(run.console.starts_with("TXTREBUILD_THREADS=many ignored: not a number from 0 to 64\r\n    tc offset 0\r\n"))
      << run.console.substr(0, 600);
  EXPECT_TRUE(fixture::contains(run.console, "success 86!")) << run.console;
}
