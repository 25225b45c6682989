/*
 * The tests check that monlvl fields are read from the right offsets and that the Level column
 * gets a key from a running counter. Both use the same three records.
 */
#include <gtest/gtest.h>

#include "support/in_process.h"

using fixture::Bin;
using fixture::RunTree;
using fixture::table;
using fixture::InProcessRun;

namespace {

const std::vector<std::string> kHeader = {"Level", "AC", "AC(N)", "L-AC(H)", "TH", "HP(H)", "L-DM", "XP", "L-XP(H)"};

Bin three_levels() {
  Bin bin(120);
  for (uint32_t level = 1; level <= 3; ++level) {
    bin.record();
    // Thirty 32-bit fields fill the 120 bytes. Each value is the level times 1000 plus the field's
    // offset, so a cell tells where it was read: 2116 is level 2, offset 116.
    for (uint32_t field = 0; field < 30; ++field) bin.u32(field * 4, level * 1000 + field * 4);
  }
  return bin;
}

}  // namespace

TEST(MonlvlModule, LevelKeysAndOffsets) {
  RunTree tree;
  tree.add_template("monlvl", table({kHeader, {"1", "", "", "", "", "", "", "", ""}}));
  tree.add_bin("monlvl", three_levels().bytes());
  const auto run = fixture::run_tree(tree, {"-file", "monlvl"});
  EXPECT_EQ(run.exit_status, 0) << run.console;
  EXPECT_EQ(tree.output("monlvl"), table({kHeader,
                                          {"mv0", "1000", "1004", "1020", "1024", "1056", "1084", "1096", "1116"},
                                          {"mv1", "2000", "2004", "2020", "2024", "2056", "2084", "2096", "2116"},
                                          {"mv2", "3000", "3004", "3020", "3024", "3056", "3084", "3096", "3116"}}));
}

// The counter runs for the whole program run: a second conversion goes on from the first.
TEST(MonlvlModule, TheCounterIsNeverReset) {
  RunTree tree;
  tree.add_template("monlvl", table({{"Level"}}));
  tree.add_bin("monlvl", three_levels().bytes());
  InProcessRun run(tree);
  ASSERT_EQ(run.phase("monlvl", 1), 1);
  const std::string first = tree.output("monlvl");
  // Earlier conversions in this process may have moved the counter, so the start is taken from the
  // output. Adding 3 skips the line break and the letters mv, and stoul stops after the digits.
  const uint32_t start = static_cast<uint32_t>(std::stoul(first.substr(first.find("\nmv") + 3)));
  EXPECT_EQ(first, table({{"Level"}, {"mv" + std::to_string(start)}, {"mv" + std::to_string(start + 1)},
                          {"mv" + std::to_string(start + 2)}}));
  // With no reset in between, the second run continues at start + 3.
  ASSERT_EQ(run.phase("monlvl", 1), 1);
  EXPECT_EQ(tree.output("monlvl"), table({{"Level"}, {"mv" + std::to_string(start + 3)},
                                          {"mv" + std::to_string(start + 4)}, {"mv" + std::to_string(start + 5)}}));
}
