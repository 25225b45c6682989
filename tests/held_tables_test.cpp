// A provider's phase-1 table, which phase 5 of an -all run converts again, is kept in memory and
// written only when phase 5 does not replace it. When the module then fails, the file written
// is byte for byte the one its phase 1 writes straight away as a dependency of a -file run.
#include <gtest/gtest.h>

#include "base/registry.h"
#include "driver/driver.h"
#include "engine/conversion.h"
#include "sample_kit.h"
#include "support/fixture.h"
#include "support/in_process.h"

using fixture::RunTree;
namespace fs = std::filesystem;

namespace {

// A sample set, with one short template row in each of the two tables.
void write_set(const RunTree& tree) {
  samples::write_all_samples({tree.template_dir, tree.bin_dir}, {3, 1});
  for (const char* table : {"missiles.txt", "skills.txt"}) {
    std::string text = fixture::read_file(tree.template_dir / table);
    const size_t row = text.find("\r\n") + 2;
    const size_t row_end = text.find("\r\n", row);
    const size_t cut = text.find('\t', text.find('\t', row) + 1);
    ASSERT_LT(cut, row_end) << table;
    text.erase(cut, row_end - cut);
    fixture::write_file(tree.template_dir / table, text);
  }
}

std::string output_of(const std::vector<std::string>& args, const char* table, bool without_formulas) {
  RunTree tree;
  write_set(tree);
  if (without_formulas) {
    fs::remove(tree.bin_dir / "misscode.bin");
    fs::remove(tree.bin_dir / "skillscode.bin");
  }
  const fixture::RunResult run = fixture::run_tree(tree, args);
  EXPECT_NE(run.console.find("fail1 at lineend"), std::string::npos);
  return tree.output(table);
}

}  // namespace

TEST(HeldTables, AModuleThatFailsAfterPhaseOneLeavesItsPhaseOneTable) {
  if (fixture::testing_windows_program()) GTEST_SKIP() << "the same for both programs; run once";
  // missiles and skills fail in phase 2 (their formula files are missing): each leaves the
  // table of its phase 1, the one a -file run writes for it as a dependency of the other.
  const std::string missiles_failed = output_of({"-all"}, "missiles", true);
  const std::string skills_failed = output_of({"-all"}, "skills", true);
  EXPECT_EQ(missiles_failed, output_of({"-file", "skills"}, "missiles", false));
  EXPECT_EQ(skills_failed, output_of({"-file", "missiles"}, "skills", false));
  EXPECT_NE(missiles_failed, output_of({"-all"}, "missiles", false));
  EXPECT_NE(skills_failed, output_of({"-all"}, "skills", false));
}

// Each module listed as converting its tables again in phase 5 keeps its phase-1 table, and in a
// run where every module succeeds its phase 5 replaces every one of them: none is written.
TEST(HeldTables, EveryListedProviderIsReplacedByItsPhaseFive) {
  RunTree tree;
  samples::write_all_samples({tree.template_dir, tree.bin_dir});
  size_t listed = 0;
  for (int i = 0; i < kModuleCount; ++i) listed += converts_again_in_phase5(i) ? 1 : 0;
  fixture::InProcessRun run(tree);
  const HeldTableCounts before = held_table_counts();
  const RunTotals totals = run_modules(kModuleCount);
  const HeldTableCounts after = held_table_counts();
  EXPECT_EQ(totals.failures, 0) << run.log();
  EXPECT_EQ(after.kept - before.kept, listed);
  EXPECT_EQ(after.written - before.written, 0U);
}
