/*
 * Checks the conversion of treasure classes from 736-byte records and the code list that phase 1
 * builds from them. One test runs the whole program and compares both texts, the converted table
 * and the second one that is copied unchanged. The other calls phase 1 alone and reads the list,
 * whose entries may be longer than the name shown in the cell.
 */
#include <gtest/gtest.h>

#include "support/in_process.h"

using fixture::Bin;
using fixture::RunTree;
using fixture::table;
using fixture::contains;
using fixture::InProcessRun;

TEST(TreasureclassexModule, ConvertsOnceAndCopiesTheTextTable) {
  const std::vector<std::string> header = {"Treasure Class", "group", "level", "Picks", "Unique", "NoDrop", "Item1",
                                           "Prob1", "Item10", "Prob10", "SumItems", "TotalProb", "DropChance", "Term"};
  RunTree tree;
  // The last cells of this row tell kept and written columns apart: 3, 5 and 1% survive in the
  // output, while Term goes from 1 to 0.
  tree.add_template("TreasureClassEx",
                    table({header, {"old", "", "", "", "", "", "", "", "", "", "3", "5", "1%", "1"}}));
  const std::string text_only = table({{"Treasure Class", "Item1"}, {"Gold", "gld"}});
  tree.add_template("treasureclass", text_only);
  Bin bin(736);
  // level is signed, so 0xFFFF prints as -1.
  bin.record().text(0, "Act 1 Equip A").u32(32, 3).u16(36, 2).u16(38, 0xFFFF).u16(46, 900).u32(52, 100);
  // Items are 64 bytes apart and their Prob values 4 apart: Item10 is at 56 + 9 * 64 = 632 and
  // Prob10 at 696 + 9 * 4 = 732.
  bin.text(56, "weap3").u32(696, 10).text(632, "Act 1 Junk").u32(732, 2);
  bin.record().text(0, "Gold");
  tree.add_bin("TreasureClassEx", bin.bytes());
  const auto run = fixture::run_tree(tree, {"-file", "treasureclassex"});
  EXPECT_EQ(run.exit_status, 0) << run.console;
  EXPECT_EQ(
      tree.output("TreasureClassEx"),
      table({header,
             {"Act 1 Equip A", "2", "-1", "3", "900", "100", "weap3", "10", "Act 1 Junk", "2", "3", "5", "1%", "0"},
             {"Gold", "", "", "", "", "", "", "", "", "", "", "", "", "0"}}));
  EXPECT_EQ(tree.output("treasureclass"), text_only);
  for (const char* column : {"SumItems", "TotalProb", "DropChance"}) {
    EXPECT_TRUE(contains(run.console, std::string("Not Used Field: ") + column + "\r\n")) << column;
  }
  EXPECT_FALSE(contains(run.console, "Unknown Field"));
}

TEST(TreasureclassexModule, ListEntriesAreCutAtTheEntryWidth) {
  const std::string full(32, 'T');
  RunTree tree;
  tree.add_template("TreasureClassEx", table({{"Treasure Class", "Term"}}));
  tree.add_template("treasureclass", "");
  Bin bin(736);
  // The trailing spaces must be gone from both the entry and the cell.
  bin.record().text(0, "Act 2 Good  ");
  // A 32-character name leaves no room for a terminator, so the entry reads on into Picks. It
  // stops after 36 bytes: ABCD is taken, EF is not.
  bin.record().text(0, full).text(32, "ABCD").text(36, "EF");  // the name and all of Picks
  // Picks 5 is stored as byte 5 followed by zeros, so the entry gains one character and ends at
  // the first zero.
  bin.record().text(0, full).u32(32, 5);
  bin.record().text(0, "next");
  tree.add_bin("TreasureClassEx", bin.bytes());
  InProcessRun run(tree);
  ASSERT_EQ(run.phase("treasureclassex", 1), 1);
  const CodeList& list = code_list(List::treasureclassex);
  ASSERT_EQ(list.count(), 4U);
  EXPECT_EQ(list.at(0).value_or(""), "Act 2 Good");
  EXPECT_EQ(list.at(1).value_or(""), full + "ABCD");
  EXPECT_EQ(list.at(2).value_or(""), full + "\x05");
  EXPECT_EQ(list.at(3).value_or(""), "next");
  // The cell holds the 32-byte field.
  EXPECT_EQ(tree.output("TreasureClassEx"),
            table({{"Treasure Class", "Term"}, {"Act 2 Good", "0"}, {full, "0"}, {full, "0"}, {"next", "0"}}));
}
