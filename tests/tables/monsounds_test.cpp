/*
 * Converts two hand-built sound sets and checks that their indexes resolve through the sounds,
 * monster mode and skills lists, with plain numbers printed beside them. With the lists filled
 * beforehand, phase 1 already gives the names and phase 5 leaves the table unchanged; with empty
 * lists, the lookups give empty cells.
 */
#include <gtest/gtest.h>

#include "support/in_process.h"
#include "tables/world_test_kit.h"

using fixture::Bin;
using fixture::RunTree;
using fixture::table;
using fixture::fill_list;
using fixture::ProviderRun;
using world_test::fill_modes;
using fixture::InProcessRun;

namespace {

const std::vector<std::string> kHeader = {"Id",     "Attack1", "Att1Del", "HitSound", "DeathSound", "Flee",
                                          "CvtMo1", "CvtTgt1", "CvtSk1",  "CvtMo3",   "FsCnt",      "EOL"};

Bin two_sets() {
  Bin bin(148);
  // Attack1 is a 32-bit field: 0x10001 is past the sounds, though its low half is 1.
  bin.record().u32(4, 0x10001).u32(8, 12).u32(52, 0).u32(60, 2).u32(120, 3).u8(124, 1).u8(125, 3).u32(128, 0);
  // Offset 92 is FsCnt, a plain number, so its 4 is printed; the 3 at offset 120 is Flee, one past
  // the three sounds, so that cell is empty.
  bin.u8(140, 2).u32(92, 4);
  // Zero is a real index here: Flee 0 gives hit_a and mode 0 gives DT, while skill 1 is past the
  // single skill.
  bin.record().u32(4, 1).u32(52, 0xFFFFFFFF).u32(60, 1).u32(120, 0).u8(124, 0).u8(125, 0).u32(128, 1).u8(140, 0);
  return bin;
}

}  // namespace

TEST(MonsoundsModule, SoundsModesAndSkillsInBothPhases) {
  RunTree tree;
  tree.add_template("monsounds", table({kHeader, {"named", "", "", "", "", "", "", "", "", "", "", "x"}}));
  tree.add_bin("monsounds", two_sets().bytes());
  InProcessRun run(tree);
  fill_list(List::sounds, {"hit_a", "hit_b", "die_c"}, ProviderRun::done);
  fill_modes({"DT", "NU", "WL"});
  fill_list(List::skills, {"firebolt"}, ProviderRun::done);
  const std::string expected = table({kHeader,
                                      {"mo0", "", "12", "hit_a", "die_c", "", "NU", "", "firebolt", "WL", "4", "0"},
                                      {"mo1", "hit_b", "", "", "hit_b", "hit_a", "DT", "DT", "", "DT", "", "0"}});
  ASSERT_EQ(run.phase("monsounds", 1), 1);
  EXPECT_EQ(tree.output("monsounds"), expected);
  const CodeList& list = code_list(List::monsounds);
  EXPECT_EQ(list.count(), 2U);
  EXPECT_EQ(list.at(1).value_or(""), "mo1");
  ASSERT_EQ(run.phase("monsounds", 5), 1);
  EXPECT_EQ(tree.output("monsounds"), expected);
  EXPECT_FALSE(fixture::contains(run.log(), "Unknown Field"));
}

TEST(MonsoundsModule, EmptyListsGiveEmptyCells) {
  RunTree tree;
  tree.add_template("monsounds", table({kHeader}));
  tree.add_bin("monsounds", two_sets().bytes());
  // The tree holds no sounds, modes or skills tables, so even index 0 finds nothing; the mo keys
  // and the numbers 12 and 4 remain.
  const auto run = fixture::run_tree(tree, {"-file", "monsounds"});
  EXPECT_EQ(tree.output("monsounds"), table({kHeader,
                                             {"mo0", "", "12", "", "", "", "", "", "", "", "4", "0"},
                                             {"mo1", "", "", "", "", "", "", "", "", "", "", "0"}}));
}
