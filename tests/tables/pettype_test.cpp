/*
 * Builds 224-byte pettype records and runs the module's phases one at a time in-process. The first
 * test compares the table after phase 1 and again after phase 5, which separates what is merely
 * read from what is decoded or resolved later. The second looks at the code list alone, whose
 * slots are chosen by the idx field and not by row order.
 */
#include <gtest/gtest.h>

#include "support/in_process.h"

using fixture::Bin;
using fixture::RunTree;
using fixture::table;
using fixture::InProcessRun;

namespace {

const std::vector<std::string> kHeader = {"pet type", "idx",      "group", "basemax",  "warp",   "range",  "partysend",
                                          "unsummon", "automap",  "drawhp", "name",    "icontype", "baseicon", "micon4",
                                          "mclass1",  "mclass4",  "eol"};

}  // namespace

TEST(PettypeModule, KeysFromIdxAndTheSixFlags) {
  RunTree tree;
  tree.add_template("pettype",
                    table({kHeader, {"golem", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "x"}}));
  Bin bin(224);
  // 0x3F sets the six low bits, one for each column from warp to drawhp.
  bin.record().u32(0, 3).u8(4, 0x3F).u16(8, 1).u16(10, 2).u16(12, 4).u8(14, 1).text(15, "golemicon");
  bin.text(143, "icon4").u16(178, 300).u16(184, 301);
  // 0xC0 sets just the two bits above the six flags, so the flag cells of this row must stay
  // blank.
  bin.record().u32(0, 0).u8(4, 0xC0);
  // 0x21 sets bits 0 and 5, which come out as warp and drawhp.
  bin.record().u32(0, 1).u8(4, 0x21);
  tree.add_bin("pettype", bin.bytes());
  InProcessRun run(tree);
  ASSERT_EQ(run.phase("pettype", 1), 1);
  // Phase 1: flags are not decoded yet, "eol" is written.
  EXPECT_EQ(tree.output("pettype"),
            table({kHeader,
                   {"pt3", "3", "1", "2", "", "", "", "", "", "", "4", "1", "golemicon", "icon4", "300", "301", "0"},
                   {"pt0", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "0"},
                   {"pt1", "1", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "0"}}));
  const CodeList& list = code_list(List::pettype);
  EXPECT_EQ(list.at(0).value_or(""), "pt0");
  EXPECT_EQ(list.at(1).value_or(""), "pt1");
  EXPECT_FALSE(list.at(3).has_value());  // idx 3 has no room in a list of three
  // The phases run in order, each on what the one before left behind.
  for (int phase = 2; phase <= 5; ++phase) ASSERT_EQ(run.phase("pettype", phase), 1);
  // Phase 5: flags decoded, no string table resolves the name, the template's eol cell stays.
  EXPECT_EQ(
      tree.output("pettype"),
      table({kHeader,
             {"pt3", "3", "1", "2", "1", "1", "1", "1", "1", "1", "", "1", "golemicon", "icon4", "300", "301", "x"},
             {"pt0", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
             {"pt1", "1", "", "", "1", "", "", "", "", "1", "", "", "", "", "", "", ""}}));
}

TEST(PettypeModule, TheListIsPlacedByIdx) {
  RunTree tree;
  tree.add_template("pettype", table({{"pet type"}}));
  Bin bin(224);
  // The idx values are out of order but all below the record count of four, so each one has a
  // slot.
  for (const uint32_t idx : {3U, 1U, 0U, 2U}) bin.record().u32(0, idx);
  tree.add_bin("pettype", bin.bytes());
  InProcessRun run(tree);
  ASSERT_EQ(run.phase("pettype", 1), 1);
  const CodeList& list = code_list(List::pettype);
  for (uint32_t idx = 0; idx < 4; ++idx) EXPECT_EQ(list.at(idx).value_or(""), "pt" + std::to_string(idx));
}
