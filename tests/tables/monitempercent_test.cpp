/*
 * A single run checks that the four percent bytes replace the template's numbers while Name keeps
 * the template's text.
 */
#include <gtest/gtest.h>

#include "support/fixture.h"

using fixture::Bin;
using fixture::RunTree;
using fixture::table;

TEST(MonitempercentModule, PlainNumbersAndTheTemplatesName) {
  const std::vector<std::string> header = {"Name", "HeartPercent", "BodyPartPercent", "TreasureClassPercent",
                                           "ComponentPercent"};
  RunTree tree;
  tree.add_template("monitempercent", table({header, {"Default", "9", "9", "9", "9"}, {"Quest", "", "", "", ""}}));
  // The values cover both ends of a byte: 0 becomes an empty cell even though the template held a
  // 9, and 255 stays positive.
  tree.add_bin("monitempercent", Bin(4).record().u8(0, 0).u8(1, 5).u8(2, 40).u8(3, 255).record().u8(2, 100).bytes());
  const auto run = fixture::run_tree(tree, {"-file", "monitempercent"});
  EXPECT_EQ(run.exit_status, 0) << run.console;
  EXPECT_EQ(tree.output("monitempercent"),
            table({header, {"Default", "", "5", "40", "255"}, {"Quest", "", "", "100", ""}}));
  EXPECT_EQ(run.console.find("Unknown Field"), std::string::npos);
}
