/*
 * Runs the monumod conversion in-process on two records, then checks the table and the log lines
 * about template columns.
 */
#include <gtest/gtest.h>

#include "support/in_process.h"

using fixture::Bin;
using fixture::RunTree;
using fixture::table;
using fixture::contains;
using fixture::InProcessRun;

// The excluded types resolve through the montype keys that montype's own phase 1 collects.
TEST(MonumodModule, ModifierKeysAndExcludedTypes) {
  const std::vector<std::string> header = {"uniquemod", "id",       "enabled", "exclude1", "exclude2",
                                           "cpick (N)", "upick (H)", "fInit",   "*constant desc", "constants", "*eol"};
  RunTree tree;
  tree.add_template("montype", table({{"type", "equiv1", "*eol"}}));
  // Blank records are enough here, because the keys mt0 to mt2 come from the record positions.
  tree.add_bin("montype", Bin(12).record().record().record().bytes());
  tree.add_template("monumod", table({header, {"old", "", "", "", "", "", "", "1", "adds speed", "", "x"}}));
  Bin bin(32);
  // The exclude fields at 10 and 12 are montype positions: 2 gives mt2, while 3 and 65535 are past
  // the three keys and stay blank. The second record's 0 gives mt0, not a blank.
  bin.record().u32(0, 4).u8(6, 1).u16(10, 2).u16(12, 3).u16(16, 7).u16(24, 9).u32(28, 20);
  bin.record().u32(0, 12).u16(10, 0).u16(12, 65535);
  tree.add_bin("monumod", bin.bytes());
  InProcessRun run(tree);
  ASSERT_EQ(run.phases("monumod"), 1);
  // Columns logged as not used keep their template cells; the second record has no template row,
  // so its cells there are blank.
  EXPECT_EQ(tree.output("monumod"), table({header,
                                           {"mu4", "4", "1", "mt2", "", "7", "9", "1", "adds speed", "20", "0"},
                                           {"mu12", "12", "", "mt0", "", "", "", "", "", "", "0"}}));
  const std::string log = run.log();
  EXPECT_TRUE(contains(log, "Not Used Field: fInit\r\n"));
  EXPECT_TRUE(contains(log, "Not Used Field: *constant desc\r\n"));
  EXPECT_FALSE(contains(log, "Unknown Field"));
}
