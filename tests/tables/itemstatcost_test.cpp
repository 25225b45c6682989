/*
 * Converts 324-byte stat records and checks generated keys, single-bit flags and references
 * between stats. A stat's key is made from its ID, but references to it use its record position,
 * so keys are collected in phase 1 and references are resolved in phase 5. Tests that run the
 * phases one by one can inspect the state in between or fill another table's list before the
 * second step. The last test checks a full header and samples values at many offsets.
 */
#include <gtest/gtest.h>

#include "base/registry.h"
#include "support/in_process.h"

using fixture::Bin;
using fixture::RunTree;
using fixture::table;
using fixture::contains;
using fixture::fill_list;

namespace {

constexpr uint32_t kSize = 324;

// The order matters, since expected rows match flag cells by position. The first five are bits 0
// to 4 of byte 4, and the other five are bits 1 to 5 of byte 5.
const std::vector<std::string> kFlags = {"Send Other", "Signed", "damagerelated", "itemspecific", "direct",
                                         "UpdateAnimRate", "fMin", "fCallback", "Saved", "CSvSigned"};

// The flags go behind everything in front, even *eol, so an expected row is its front cells
// followed by ten flag cells.
std::vector<std::string> with_flags(std::vector<std::string> front) {
  front.insert(front.end(), kFlags.begin(), kFlags.end());
  return front;
}

}  // namespace

// In the first record op base 2 gives is12, the key of the third record, while op stat1 3 and op
// stat2 65535 name no record and stay empty. A reference left at zero names is7, the first record.
TEST(ItemStatCostConversion, StatKeysFlagsAndStatIndexes) {
  RunTree tree;
  const auto header = with_flags({"Stat", "ID", "maxstat", "op base", "op stat1", "op stat2", "op stat3",
                                  "descstrpos", "itemevent1", "Multiply", "stuff", "*eol"});
  std::vector<std::vector<std::string>> rows = {header};
  for (int i = 0; i < 3; ++i) rows.push_back(std::vector<std::string>(header.size(), "t"));
  tree.add_template("itemstatcost", table(rows));
  Bin bin(kSize);
  // IDs differ from positions; entries follow positions.
  bin.record().u32(0, 7).u16(50, 0).u16(86, 2).u16(88, 3).u16(90, 65535).u16(92, 1).u16(56, 65535)
      .u8(4, 0x1F).u8(5, 0x3E).i32(16, -3).u32(320, 9);
  // 0xE0 is bits 5 to 7 and 0xC1 is bits 0, 6 and 7, so all ten flag cells stay empty. The ID 0 is
  // also blank in its own column but still gives the key is0.
  bin.record().u32(0, 0).u8(4, 0xE0).u8(5, 0xC1);  // only the bits no column shows
  // 0x05 sets bits 0 and 2, Send Other and damagerelated; 0x30 sets bits 4 and 5, Saved and
  // CSvSigned.
  bin.record().u32(0, 12).u8(4, 0x05).u8(5, 0x30);
  tree.add_bin("itemstatcost", bin.bytes());
  const auto run = fixture::run_tree(tree, {"-file", "itemstatcost"});
  ASSERT_EQ(run.exit_status, 0);
  const std::vector<std::string> all_set(kFlags.size(), "1");
  const std::vector<std::string> none(kFlags.size(), "");
  auto row = [](std::vector<std::string> front, const std::vector<std::string>& flags) {
    front.insert(front.end(), flags.begin(), flags.end());
    return front;
  };
  EXPECT_EQ(tree.output("itemstatcost"),
            table({header,
                   row({"is7", "7", "is7", "is12", "", "", "is0", "", "", "-3", "9", "0"}, all_set),
                   row({"is0", "", "is7", "is7", "is7", "is7", "is7", "", "", "", "", "0"}, none),
                   row({"is12", "12", "is7", "is7", "is7", "is7", "is7", "", "", "", "", "0"},
                       {"1", "", "1", "", "", "", "", "", "1", "1"})}));
}

// After phase 1 the key is already in the shared list, but maxstat is blank although its index 0
// would name is31. The flag cells are blank too, although their bits are set.
TEST(ItemStatCostConversion, PhaseOneCollectsAndLeavesFlagsEmpty) {
  RunTree tree;
  const auto header = with_flags({"Stat", "ID", "maxstat"});
  tree.add_template("itemstatcost", table({header, std::vector<std::string>(header.size(), "t")}));
  tree.add_bin("itemstatcost", Bin(kSize).record().u32(0, 31).u8(4, 0x1F).u8(5, 0x3E).u16(50, 0).bytes());
  fixture::InProcessRun modules(tree);
  ASSERT_EQ(modules.phase("itemstatcost", 1), 1);
  auto expected = std::vector<std::string>{"is31", "31", ""};
  expected.resize(header.size(), "");
  EXPECT_EQ(tree.output("itemstatcost"), table({header, expected}));
  EXPECT_EQ(code_list(List::itemstatcost).count(), 1U);
  EXPECT_EQ(code_text(List::itemstatcost, 0), "is31");
}

TEST(ItemStatCostConversion, EventsResolveThroughTheirList) {
  RunTree tree;
  const std::vector<std::string> header = {"Stat", "itemevent1", "itemevent2"};
  tree.add_template("itemstatcost", table({header, {"", "", ""}}));
  tree.add_bin("itemstatcost", Bin(kSize).record().u16(72, 1).u16(74, 2).bytes());
  fixture::InProcessRun modules(tree);
  ASSERT_EQ(modules.phase("itemstatcost", 1), 1);
  // The events list has to be filled before phase 5 resolves the indexes. Of its two entries, 1 is
  // domeleeattack and 2 is past the end.
  fill_list(List::events, {"hitbymissile", "domeleeattack"});
  ASSERT_EQ(modules.phase("itemstatcost", 5), 1);
  EXPECT_EQ(tree.output("itemstatcost"), table({header, {"is0", "domeleeattack", ""}}));
}

TEST(ItemStatCostLayout, FiftyOneColumnsWithTheirOffsets) {
  // Every column of the table is known: the header check warns about none of them.
  RunTree tree;
  const std::vector<std::string> header = with_flags(
      {"Stat", "ID", "Send Bits", "Send Param Bits", "CSvBits", "CSvParam", "Divide", "Multiply", "Add", "ValShift",
       "Save Bits", "1.09-Save Bits", "Save Add", "1.09-Save Add", "Save Param Bits", "MinAccr", "Encode", "maxstat",
       "descpriority", "descfunc", "descval", "descstrpos", "descstrneg", "descstr2", "dgrp", "dgrpfunc", "dgrpval",
       "dgrpstrpos", "dgrpstrneg", "dgrpstr2", "itemevent1", "itemevent2", "itemeventfunc1", "itemeventfunc2",
       "keepzero", "op", "op param", "op base", "op stat1", "op stat2", "op stat3", "stuff", "*eol"});
  // The 43 names above and the ten flags make 53; a name lost from the list would weaken the
  // header check without failing it.
  ASSERT_EQ(header.size(), 51U + 2U);
  tree.add_template("itemstatcost", table({header, std::vector<std::string>(header.size(), "")}));
  Bin bin(kSize);
  // Several values equal their own offset, such as 44, 65, 78, 80 and 85, so a column that reads
  // from another place shows a different number.
  bin.record().u8(26, 9).i32(32, -2).u32(36, 70000).u32(44, 44).u8(48, 2).u16(62, 6).u8(65, 65).u16(78, 78)
      .u32(80, 80).u8(85, 85);
  tree.add_bin("itemstatcost", bin.bytes());
  fixture::InProcessRun modules(tree);
  ASSERT_EQ(modules.phase("itemstatcost", 1), 1);
  EXPECT_FALSE(contains(modules.log(), "Field:"));
  const std::string out = tree.output("itemstatcost");
  // Two tabs in a row are a column left at zero, so each fragment fixes the order of neighbouring
  // columns as well as their values.
  EXPECT_TRUE(contains(out, "\t9\t\t-2\t70000\t44\t2\t"));
  EXPECT_TRUE(contains(out, "\t6\t\t65\t"));
  EXPECT_TRUE(contains(out, "\t78\t80\t\t85\t"));
}
