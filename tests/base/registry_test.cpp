/*
 * Checks the fixed module list, then how a run treats a failing or absent module, by putting stub
 * handlers into the registry's entries and comparing the totals with the text log. The entries and
 * the two call counters are shared by the whole process, so the tests that replace handlers refill
 * the registry first and again at their end.
 */
#include "base/registry.h"

#include <gtest/gtest.h>

#include <set>

#include "driver/driver.h"
#include "base/log.h"
#include "support/fixture.h"

TEST(Registry, FixedOrderAndLookup) {
  EXPECT_EQ(kModuleNames.size(), 86U);
  EXPECT_EQ(kModuleNames[0], "arena");
  EXPECT_EQ(kModuleNames[27], "levels");
  EXPECT_EQ(kModuleNames[77], "string");
  EXPECT_EQ(kModuleNames[85], "weapons");
  // A set drops duplicates, so an equal size shows that no name occurs twice.
  EXPECT_EQ(std::set<std::string_view>(kModuleNames.begin(), kModuleNames.end()).size(), 86U);
  EXPECT_EQ(module_index("gamble"), 18);
  // The lookup respects case, and kModuleCount is its answer for a name it does not find.
  EXPECT_EQ(module_index("Gamble"), kModuleCount);
  EXPECT_EQ(module_index("all"), kModuleCount);
  // Every linked module registers under a registry name.
  EXPECT_EQ(unknown_registered_modules(), "");
}

namespace {

int g_calls_a = 0;
int g_calls_b = 0;

// Module 0 asks for module 1 in its phase 2 (twice, as a module may); module 1 fails phase 1.
int depends_on_next(const RunDirs&, int phase) {
  ++g_calls_a;
  if (phase == 2) {
    run_dependency(kModuleNames[1]);
    run_dependency(kModuleNames[1]);
  }
  // Module 0 ignores what its dependency returned, so it goes on to its last phase.
  return 1;
}
int fails_phase_one(const RunDirs&, int phase) {
  ++g_calls_b;
  return phase == 1 ? 0 : 1;
}
int succeeds(const RunDirs&, int) { return 1; }

// The log is closed before it is read, and read before the temporary folder goes away on return.
std::string run_logged(int selected, RunTotals& totals) {
  fixture::TempDir dir;
  log_open((dir / "log.txt").string());
  totals = run_modules(selected);
  log_close();
  return fixture::read_file(dir / "log.txt");
}

}  // namespace

TEST(Registry, DependencyThatFailedCountsAsFailedAtItsTurn) {
  fill_registry();
  for (int i = 0; i < kModuleCount; ++i) module_entry(i).handler = succeeds;
  module_entry(0).handler = depends_on_next;
  module_entry(1).handler = fails_phase_one;
  g_calls_a = g_calls_b = 0;
  RunTotals totals;
  const std::string log = run_logged(kModuleCount, totals);
  EXPECT_EQ(totals.successes, 85);
  EXPECT_EQ(totals.failures, 1);
  EXPECT_EQ(totals.failed_list, std::string(kModuleNames[1]) + "\r\n");
  EXPECT_EQ(g_calls_a, 5);
  EXPECT_EQ(g_calls_b, 1);  // phase 1 once, as a dependency; nothing at its own turn
  // The phase that failed counts as reached.
  EXPECT_EQ(phase_reached(1), 1);
  const std::string name(kModuleNames[1]);
  const std::string dependency = "\r\n#############depend " + name + "#############\r\n" +
                                 "################phase 1################\r\n" +
                                 "################failed################\r\n" + "################" + name +
                                 "################\r\n\r\n";
  // The second request logs its heading but no phase block: a failed dependency is not run again.
  EXPECT_NE(log.find(dependency + "\r\n#############depend " + name + "#############\r\n################" + name +
                     "################\r\n\r\n****************success****************\r\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("****************[1]****************\r\n****************" + name +
                     "****************\r\n[error]: src/driver/driver.cpp-"),
            std::string::npos);
  EXPECT_NE(log.find("****************failed****************\r\n****************" + name +
                     "****************\r\n\r\n\r\n****************[2]"),
            std::string::npos);
  fill_registry();
}

TEST(Registry, ModuleNotBuiltFailsItsFirstPhase) {
  fill_registry();
  module_entry(3).handler = nullptr;
  // Passing 3 runs that module alone, so one failure is the whole total.
  RunTotals totals;
  const std::string log = run_logged(3, totals);
  EXPECT_EQ(totals.failures, 1);
  EXPECT_NE(log.find("module " + std::string(kModuleNames[3]) + " is not available in this build\r\n"),
            std::string::npos);
  fill_registry();
}
