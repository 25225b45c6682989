/*
 * Checks how the properties module numbers its keys and resolves stat references. Phase 1 builds
 * the code list, with each key placed in the slot its code names, and writes the table with plain
 * stat numbers. Phase 5 then writes the table again using the itemstatcost list, which the test
 * fills in between.
 */
#include <gtest/gtest.h>

#include "support/in_process.h"

using fixture::Bin;
using fixture::table;
using fixture::fill_list;
using fixture::fill_numbered_list;

namespace {

const std::vector<std::string> kHeader = {"code", "*desc", "set1",  "val1",  "func1", "stat1",
                                          "set7", "val7",  "func7", "stat7", "*eol"};

// Makes a one-record table that fills the first and the seventh of the repeated column groups, so
// both ends of the record layout are checked. The returned bytes begin with a four-byte record
// count.
Bin property(uint16_t code, uint16_t stat1, uint16_t stat7) {
  Bin bin(46);
  bin.record().u16(0, code).u8(2, 1).u16(10, 300).u8(24, 17).u16(32, stat1);
  bin.u8(8, 7).u16(22, 700).u8(30, 21).u16(44, stat7);
  return bin;
}

}  // namespace

TEST(PropertiesTable, CodesArePlacedAndStatsResolve) {
  fixture::RunTree tree;
  fixture::InProcessRun run(tree, /*keep_lists=*/true);
  tree.add_template("properties", table({kHeader, {"", "fire", "", "", "", "", "", "", "", "", ""}}));
  // Three records whose codes are 2, 0 and 1: the list follows the codes, not the rows.
  std::string records =
      property(2, 1, 0).bytes().substr(4) + property(0, 0, 1).bytes().substr(4) + property(1, 2, 3).bytes().substr(4);
  // substr(4) drops each one-record count, and this count of 3 replaces them. The explicit length
  // is needed because the text contains zero bytes.
  tree.add_bin("properties", std::string("\x03\0\0\0", 4) + records);
  ASSERT_EQ(run.phase("properties", 1), 1);
  const CodeList& list = code_list(List::properties);
  EXPECT_EQ(list.count(), 3U);
  EXPECT_EQ(list.at(0).value_or("?"), "pr0");
  EXPECT_EQ(list.at(2).value_or("?"), "pr2");
  EXPECT_FALSE(list.at(3).has_value());
  // Phase 1 leaves the stats as numbers; phase 5 resolves them (stat 3 is past the stat list).
  EXPECT_EQ(tree.output("properties"), table({kHeader,
                                                  {"pr2", "fire", "1", "300", "17", "1", "7", "700", "21", "", ""},
                                                  {"pr0", "", "1", "300", "17", "", "7", "700", "21", "1", ""},
                                                  {"pr1", "", "1", "300", "17", "2", "7", "700", "21", "3", ""}}));
  // Phase 5 is called directly after phase 1, so the stat keys come from this list. Stat 0 was
  // blank in phase 1 but now resolves to is0.
  fill_list(List::itemstatcost, {"is0", "is1", "is2"});
  ASSERT_EQ(run.phase("properties", 5), 1);
  EXPECT_EQ(tree.output("properties"),
            table({kHeader,
                   {"pr2", "fire", "1", "300", "17", "is1", "7", "700", "21", "is0", "0"},
                   {"pr0", "", "1", "300", "17", "is0", "7", "700", "21", "is1", "0"},
                   {"pr1", "", "1", "300", "17", "is2", "7", "700", "21", "", "0"}}));
}

TEST(PropertiesTable, CodeTwelveAndACodePastTheList) {
  fixture::RunTree tree;
  fixture::InProcessRun run(tree, /*keep_lists=*/true);
  tree.add_template("properties", table({{"code", "*eol"}}));
  // 13 records with codes 0..11 and 12, then one whose code 40 the list has no room for.
  Bin bin(46);
  // Fourteen records make fourteen slots, 0 to 13. Codes 0 to 12 land in their own slots, slot 13
  // stays empty as no record has that code, and 40 is dropped from the list.
  for (uint16_t code = 0; code <= 12; ++code) bin.record().u16(0, code);
  bin.record().u16(0, 40);
  tree.add_bin("properties", bin.bytes());
  ASSERT_EQ(run.phase("properties", 1), 1);
  EXPECT_EQ(code_text(List::properties, 12), "pr12");
  EXPECT_EQ(code_list(List::properties).count(), 14U);
  EXPECT_EQ(code_text(List::properties, 13), "");
  EXPECT_FALSE(code_list(List::properties).at(14).has_value());
  const std::string out = tree.output("properties");
  // The key missing from the list is still written in its row as pr40.
  EXPECT_NE(out.find("\r\npr12\t\r\npr40\t\r\n"), std::string::npos) << out;
}
