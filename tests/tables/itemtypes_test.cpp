/*
 * Converts 228-byte item type records and checks the code list, the index columns and the treasure
 * class offset derived from them. Phase 1 collects the trimmed codes and sets the offset, which is
 * shared state that stays readable after the phase. Phase 5 then turns indexes into codes, some
 * from this table's own list and some from lists that other tables provide. An index with no entry
 * in its list gives an empty cell.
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

constexpr uint32_t kSize = 228;

const std::vector<std::string> kHeader = {"ItemType", "Code",     "Equiv1",    "Equiv2", "Shoots", "Quiver",
                                          "BodyLoc1", "BodyLoc2", "StaffMods", "Class",  "StorePage",
                                          "TreasureClass", "InvGfx6", "*eol"};

// Each cell holds an x, so a column that the conversion did not write would show up in the
// compared output.
std::vector<std::string> blank_row() { return std::vector<std::string>(kHeader.size(), "x"); }

}  // namespace

// The offset is 32 times the number of records with a nonzero treasure class byte, plus 1. For 1,
// 0, 5 and 255 that is 3 * 32 + 1 = 97; the size of the byte does not matter.
TEST(ItemTypesTcOffset, ThirtyTwoPerTypeWithATreasureClassPlusOne) {
  struct Case {
    std::vector<uint8_t> treasure_class;  // TreasureClass byte of each record
    const char* expected;
  };
  const Case cases[] = {
      {{0, 0, 0}, "set tc to 1\r\n"},
      {{1, 0, 5, 255}, "set tc to 97\r\n"},
      {{}, "set tc to 1\r\n"},
  };
  for (const Case& test : cases) {
    RunTree tree;
    std::vector<std::vector<std::string>> rows = {kHeader};
    Bin bin(kSize);
    for (uint8_t tc : test.treasure_class) {
      // Every record has the same code, so the count goes by record and not by distinct code.
      bin.record().text(0, "axe").u8(29, tc);
      rows.push_back(blank_row());
    }
    tree.add_template("itemtypes", table(rows));
    tree.add_bin("itemtypes", bin.bytes());
    // The value given on the command line is replaced.
    const auto run = fixture::run_program(tree.root.path(), {"-tc", "500", "-template", tree.template_dir.string(),
                                                             "-bin", tree.bin_dir.string(), "-output",
                                                             tree.output_dir.string(), "-file", "itemtypes"});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_TRUE(contains(run.console, test.expected)) << test.expected;
  }
}

TEST(ItemTypesTcOffset, SetEvenWhenTheConversionFails) {
  RunTree tree;
  fixture::InProcessRun modules(tree);
  // Starting from 40 makes the check meaningful, because the expected 1 can then only come from
  // the failed phase.
  set_tc_offset(40);
  EXPECT_EQ(modules.phase("itemtypes", 1), 0);  // no files at all
  EXPECT_EQ(tc_offset(), 1);
  EXPECT_TRUE(contains(modules.log(), "set tc to 1\r\n"));
}

// The first record refers to weap and tors, which come after it. That resolves only because all
// codes are collected before indexes are written back.
TEST(ItemTypesConversion, CodesCollectedAndIndexesWrittenBack) {
  RunTree tree;
  std::vector<std::vector<std::string>> rows = {kHeader};
  for (int i = 0; i < 3; ++i) rows.push_back(blank_row());
  tree.add_template("itemtypes", table(rows));
  Bin bin(kSize);
  // "shi " keeps its blank in ItemType, loses it in Code and in the list. Index 0 is the first
  // type; 3 (the record count) and 65535 name none.
  bin.record().text(0, "shi ").u16(4, 1).u16(6, 3).u16(12, 65535).u16(14, 2).text(196, "invshield");
  // The reference fields not set here hold 0 and also name shi. This is the one record with a
  // treasure class, so the offset becomes 32 + 1 = 33.
  bin.record().text(0, "weap").u16(4, 0).u8(29, 1);
  bin.record().text(0, "tors");
  tree.add_bin("itemtypes", bin.bytes());
  const auto run = fixture::run_tree(tree, {"-file", "itemtypes"});
  ASSERT_EQ(run.exit_status, 0);
  EXPECT_EQ(tree.output("itemtypes"),
            table({kHeader,
                   {"shi ", "shi", "weap", "", "", "tors", "", "", "", "", "", "", "invshield", "0"},
                   {"weap", "weap", "shi", "shi", "shi", "shi", "", "", "", "", "", "1", "", "0"},
                   {"tors", "tors", "shi", "shi", "shi", "shi", "", "", "", "", "", "", "", "0"}}));
  EXPECT_TRUE(contains(run.console, "set tc to 33\r\n"));
  EXPECT_TRUE(contains(run.console, "depend itemtypes"));
}

TEST(ItemTypesConversion, ListEntriesAndOtherTablesLists) {
  RunTree tree;
  std::vector<std::vector<std::string>> rows = {kHeader, blank_row(), blank_row()};
  tree.add_template("itemtypes", table(rows));
  Bin bin(kSize);
  // BodyLoc1 1 is neck and BodyLoc2 2 is past the two body locations. StaffMods and Class both
  // index the player class list, where 0 is ama and 3 is past the end.
  bin.record().text(0, "abc ").u8(10, 1).u8(11, 2).u8(31, 0).u8(33, 3).u8(34, 0);
  bin.record().text(0, "helm").u8(10, 0).u8(11, 255).u8(31, 1).u8(33, 0).u8(34, 1);
  tree.add_bin("itemtypes", bin.bytes());
  fixture::InProcessRun modules(tree);
  ASSERT_EQ(modules.phase("itemtypes", 1), 1);
  EXPECT_EQ(code_list(List::itemtypes).count(), 2U);
  EXPECT_EQ(code_text(List::itemtypes, 0), "abc");
  EXPECT_EQ(code_text(List::itemtypes, 1), "helm");
  EXPECT_FALSE(code_list(List::itemtypes).at(2).has_value());
  // These lists are filled between the phases, since phase 5 is the step that looks the indexes
  // up. Each is kept short so that one of the records points just past its end.
  fill_list(List::bodylocs, {"head", "neck"});
  fill_list(List::playerclass, {"ama", "sor", "nec"});
  fill_list(List::storepage, {"armo"});
  ASSERT_EQ(modules.phase("itemtypes", 5), 1);
  EXPECT_EQ(tree.output("itemtypes"),
            table({kHeader,
                   {"abc ", "abc", "abc", "abc", "abc", "abc", "neck", "", "ama", "", "armo", "", "", "0"},
                   {"helm", "helm", "abc", "abc", "abc", "abc", "head", "", "sor", "ama", "", "", "", "0"}}));
}
