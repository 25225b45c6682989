// The walk with workers: a run with any number of workers writes every file and every log line
// as a run on one thread does, also when it starts again (as after a failed write), and the
// modules listed as converting alone are what the list says.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <regex>
#include <set>

#include "base/registry.h"
#include "driver/turns.h"
#include "lookups/declaration.h"
#include "sample_kit.h"
#include "support/fixture.h"
#include "support/in_process.h"

using fixture::RunTree;

namespace {

struct Outcome {
  std::string log;
  std::map<std::string, std::string> files;
  int failures = 0;
};

// The modules' turn states as they were before the first run of the test: every run starts
// from them.
const std::vector<std::string>& first_states() {
  static const std::vector<std::string> states = [] {
    std::vector<std::string> saved;
    for (int index = 0; index < kModuleCount; ++index) saved.push_back(saved_turn_state(index));
    return saved;
  }();
  return states;
}

Outcome run_in_process(int workers, bool restart) {
  for (int index = 0; index < kModuleCount; ++index) restore_turn_state(index, first_states()[static_cast<size_t>(index)]);
  RunTree tree;
  samples::write_all_samples({tree.template_dir, tree.bin_dir});
  set_restart_for_testing(restart);
  Outcome outcome;
  {
    fixture::InProcessRun run(tree);
    outcome.failures = run_turns(kModuleCount, workers).failures;
    outcome.log = run.log();
  }
  set_restart_for_testing(false);
  outcome.files = fixture::files_in(tree.output_dir);
  return outcome;
}

}  // namespace

TEST(Turns, WorkersAndARunStartedAgainGiveTheSingleThreadedRun) {
  const Outcome alone = run_in_process(0, false);
  EXPECT_EQ(alone.failures, 0) << alone.log;
  for (const auto& [workers, restart] : {std::pair{1, false}, {3, false}, {8, false}, {1, true}, {4, true}}) {
    const Outcome threaded = run_in_process(workers, restart);
    EXPECT_EQ(threaded.failures, 0) << workers;
    EXPECT_EQ(threaded.log, alone.log) << workers << (restart ? " restarted" : "");
    ASSERT_EQ(threaded.files.size(), alone.files.size());
    for (const auto& [name, bytes] : alone.files) {
      EXPECT_EQ(threaded.files.at(name), bytes) << name << " with " << workers << (restart ? " restarted" : "");
    }
  }
}

// A module that converts alone: no other module runs it as a dependency, it provides no list,
// and its phases 2 to 5 write nothing but their phase lines.
TEST(Turns, TheModulesThatConvertAloneDoNothingAfterPhaseOneAndNobodyNeedsThem) {
  const Outcome run = run_in_process(0, false);
  std::set<std::string> dependencies;
  const std::regex depend("#############depend (\\w+)#############");
  for (std::sregex_iterator it(run.log.begin(), run.log.end(), depend), end; it != end; ++it) {
    dependencies.insert((*it)[1]);
  }
  size_t alone = 0;
  for (int index = 0; index < kModuleCount; ++index) {
    if (!converts_alone(index)) continue;
    ++alone;
    const std::string name(kModuleNames[static_cast<size_t>(index)]);
    EXPECT_EQ(dependencies.count(name), 0U) << name;
    for (const TableDeclaration* table : table_declarations()) {
      if (table->module == name) {
        EXPECT_TRUE(table->provides.empty()) << name;
      }
    }
    const std::string bar = "****************";
    const std::string turn = bar + name + bar + "\r\n";
    const size_t start = run.log.find(turn);
    ASSERT_NE(start, std::string::npos) << name;
    const size_t end = run.log.find(turn, start + turn.size());
    ASSERT_NE(end, std::string::npos) << name;
    const std::string text = run.log.substr(start, end - start);
    const size_t after_first = text.find(bar + "phase 2" + bar);
    ASSERT_NE(after_first, std::string::npos) << name;
    std::string later;
    for (int phase = 2; phase <= 5; ++phase) {
      later += bar + "phase " + std::to_string(phase) + bar + "\r\n" + bar + "success" + bar + "\r\n";
    }
    EXPECT_EQ(text.substr(after_first), later) << name;
  }
  EXPECT_GT(alone, 0U);
}

// Tables the driver writes while workers' turns are out (key tables that a later module runs as
// dependencies), their output names taken by folders: the writes that the driver took to
// succeed fail when they are released, and the run starts again on the driver alone. Console,
// log and files are those of a run without workers.
TEST(Turns, AWriteOfTheDriversThatFailsLaterGivesTheSingleThreadedRun) {
  struct Run {
    fixture::RunResult result;
    std::map<std::string, std::string> files;
    std::string log;
  };
  auto run_with = [](const char* threads) {
    RunTree tree;
    samples::write_all_samples({tree.template_dir, tree.bin_dir});
    for (const char* taken : {"skillcalc.txt", "plrmode.txt"}) {
      std::filesystem::create_directories(tree.output_dir / taken);
    }
    const char* before = std::getenv("TXTREBUILD_THREADS");
    const std::optional<std::string> kept = before ? std::optional<std::string>(before) : std::nullopt;
    ::setenv("TXTREBUILD_THREADS", threads, 1);
    Run run{fixture::run_tree(tree, {"-all"}), {}, {}};
    if (kept) {
      ::setenv("TXTREBUILD_THREADS", kept->c_str(), 1);
    } else {
      ::unsetenv("TXTREBUILD_THREADS");
    }
    for (const auto& [name, bytes] : fixture::files_in(tree.output_dir)) run.files[name] = bytes;
    run.log = fixture::read_file(tree.root.path() / "output.txt");
    // The folders' names are the tree's own.
    const std::string root = tree.root.path().string();
    for (std::string* text : {&run.result.console, &run.log}) {
      for (size_t at; (at = text->find(root)) != std::string::npos;) text->replace(at, root.size(), "ROOT");
    }
    return run;
  };
  const Run alone = run_with("0");
  EXPECT_EQ(alone.result.exit_status, 1);
  EXPECT_TRUE(fixture::contains(alone.result.console, "Failed list:\r\nplrmode\r\nskillcalc\r\n"))
      << alone.result.console;
  for (const char* threads : {"1", "8"}) {
    const Run threaded = run_with(threads);
    EXPECT_EQ(threaded.result.exit_status, alone.result.exit_status) << threads;
    EXPECT_EQ(threaded.result.console, alone.result.console) << threads;
    EXPECT_EQ(threaded.log, alone.log) << threads;
    EXPECT_EQ(threaded.files, alone.files) << threads;
  }
}
