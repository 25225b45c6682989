/*
 * One conversion of the monequip table, with the monster and body location lists filled by hand,
 * checks keys, four-byte item codes and the text of the closing row.
 */
#include <gtest/gtest.h>

#include "support/in_process.h"

using fixture::Bin;
using fixture::RunTree;
using fixture::table;
using fixture::fill_list;
using fixture::ProviderRun;
using fixture::InProcessRun;

TEST(MonequipModule, MonstersBodyLocationsAndTheClosingRow) {
  const std::vector<std::string> header = {"monster", "oninit", "level", "item1", "item2",
                                           "loc1",    "loc2",   "mod1",  "eol"};
  RunTree tree;
  tree.add_template("monequip", table({header, {"skeleton", "", "", "", "", "", "", "", "x"}}));
  Bin bin(28);
  // An item code is 4 bytes wide, so buckl is cut to buck.
  bin.record().u16(0, 1).u16(2, 3).u32(4, 1).text(8, "axe").text(12, "buckl").u8(20, 0).u8(21, 2).u8(23, 1);
  // Monster 2 and location 9 are outside their lists and give empty cells.
  bin.record().u16(0, 2).u8(20, 1).u8(21, 9);
  // Monster 65535 marks the closing row, which gets a fixed text instead of a key.
  bin.record().u16(0, 65535);
  tree.add_bin("monequip", bin.bytes());
  InProcessRun run(tree);
  fill_list(List::monstats, {"ms0", "ms1"}, ProviderRun::done);
  fill_list(List::bodylocs, {"head", "rarm", "larm"}, ProviderRun::done);
  ASSERT_EQ(run.phases("monequip"), 1);
  EXPECT_EQ(tree.output("monequip"), table({header,
                                            {"ms1", "1", "3", "axe", "buck", "head", "larm", "1", "0"},
                                            {"", "", "", "", "", "rarm", "", "", "0"},
                                            {"*end*  do not remove", "", "", "", "", "head", "head", "", "0"}}));
}
