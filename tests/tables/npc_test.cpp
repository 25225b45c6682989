/*
 * Converts three npc records against a two-entry monstats list supplied by the test and compares
 * the finished table.
 */
#include <gtest/gtest.h>

#include "support/in_process.h"

using fixture::Bin;
using fixture::RunTree;
using fixture::table;
using fixture::fill_list;
using fixture::ProviderRun;
using fixture::InProcessRun;

TEST(NpcModule, VendorsAreMonsterClasses) {
  const std::vector<std::string> header = {"npc",        "sell mult",       "buy mult", "rep mult", "questflag C",
                                           "questbuymult A", "questrepmult C", "max buy", "max buy (H)"};
  RunTree tree;
  tree.add_template("npc", table({header}));
  Bin bin(76);
  // The first field is a monstats position: 1 gives ms1, 2 is past the list and gives a blank, and
  // 0 still gives ms0.
  bin.record().u32(0, 1).u32(4, 256).u32(8, 1024).u32(12, 2).u32(24, 3).u32(40, 4).u32(60, 5).u32(64, 6).u32(72, 7);
  bin.record().u32(0, 2);
  bin.record().u32(0, 0);
  tree.add_bin("npc", bin.bytes());
  InProcessRun run(tree);
  // The tree holds no monstats files, so the list has to be filled before the phases run.
  fill_list(List::monstats, {"ms0", "ms1"}, ProviderRun::done);
  ASSERT_EQ(run.phases("npc"), 1);
  EXPECT_EQ(tree.output("npc"), table({header,
                                       {"ms1", "256", "1024", "2", "3", "4", "5", "6", "7"},
                                       {"", "", "", "", "", "", "", "", ""},
                                       {"ms0", "", "", "", "", "", "", "", ""}}));
}
