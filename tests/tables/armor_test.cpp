/*
 * Converts small armor tables and checks three things: how repeated damage columns alternate, how
 * index columns turn from numbers into names, and when the armor code list gets filled. Phase 1
 * writes raw numbers and collects the codes, and phase 5 rewrites the table with names from the
 * item type and sound lists. The code list then takes its place between weapons and misc in the
 * item index, which the last test looks at.
 */
#include <gtest/gtest.h>

#include "support/in_process.h"
#include "tables/item_layout.h"

using fixture::Bin;
using fixture::RunTree;
using fixture::table;
using fixture::contains;
using fixture::fill_list;

namespace {

// Fills the data cells with "t". A "t" left in the output means the column was copied from the
// template, and an empty cell means the conversion wrote it.
std::vector<std::vector<std::string>> rows_of(const std::vector<std::string>& header, size_t rows) {
  std::vector<std::vector<std::string>> all = {header};
  for (size_t i = 0; i < rows; ++i) all.push_back(std::vector<std::string>(header.size(), "t"));
  return all;
}

}  // namespace

// A repeated damage column switches between the number and "0" within a row. The odd counts are
// what prove the reset: with one or three columns the toggle ends the row set, and without a reset
// the next row would begin with "0". With two columns it returns to clear by itself.
TEST(ArmorDamageToggles, EveryRowStartsWithBothTogglesClear) {
  struct Case {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> expected;  // rows after the header
  };
  const Case cases[] = {
      // one column each: every row shows its numbers
      {{"code", "mindam", "maxdam"}, {{"cap", "3", "9"}, {"skp", "4", "8"}, {"hlm", "", "7"}}},
      // twice each: the number first, "0" second, in every row
      {{"mindam", "maxdam", "code", "mindam", "maxdam"},
       {{"3", "9", "cap", "0", "0"}, {"4", "8", "skp", "0", "0"}, {"", "7", "hlm", "0", "0"}}},
      // three times: number, "0", number
      {{"mindam", "mindam", "mindam"}, {{"3", "0", "3"}, {"4", "0", "4"}, {"", "0", ""}}},
  };
  for (const Case& test : cases) {
    RunTree tree;
    tree.add_template("armor", table(rows_of(test.header, 3)));
    Bin bin(kItemRecordSize);
    bin.record().text(128, "cap").u8(254, 3).u8(255, 9);
    bin.record().text(128, "skp").u8(254, 4).u8(255, 8);
    // A mindam of 0 prints as an empty cell, which keeps it apart from the "0" that a set toggle
    // writes.
    bin.record().text(128, "hlm").u8(254, 0).u8(255, 7);
    tree.add_bin("armor", bin.bytes());
    fixture::InProcessRun modules(tree);
    ASSERT_EQ(modules.phase("armor", 1), 1);
    ASSERT_EQ(modules.phase("armor", 5), 1);
    auto expected = test.expected;
    expected.insert(expected.begin(), test.header);
    EXPECT_EQ(tree.output("armor"), table(expected));
  }
}

TEST(ArmorConversion, NameCollectsTheCodeAndLookupsResolve) {
  RunTree tree;
  const std::vector<std::string> header = {"name", "code", "type", "type2", "dropsound", "usesound", "namestr",
                                           "minac", "transtbl", "quest", "Source Art"};
  tree.add_template("armor", table(rows_of(header, 3)));
  Bin bin(kItemRecordSize);
  // The trailing space of "lt " stays in the name column but is gone from the code column and the
  // code list. The values 0x0102 and 0x0201 have two different bytes, so a one-byte or swapped
  // read would not give 258 and 513.
  bin.record().text(128, "lt ").u16(286, 1).u16(288, 2).u16(292, 0).u16(294, 3).u16(244, 65535).u32(204, 12)
      .u16(301, 0x0102).u16(298, 0x0201);
  bin.record().text(128, "ltpl").u16(286, 0).u16(288, 65535).u16(292, 1).u16(294, 2).u16(244, 0);
  // Only the code is set here. Its zero indexes are empty after phase 1 but name the first list
  // entry after phase 5.
  bin.record().text(128, "belt");
  tree.add_bin("armor", bin.bytes());
  fixture::InProcessRun modules(tree);
  ASSERT_EQ(modules.phase("armor", 1), 1);
  // Phase 1: the name is the code, index columns are numbers.
  EXPECT_EQ(tree.output("armor"), table({header,
                                          {"lt ", "lt", "1", "2", "", "3", "65535", "12", "258", "513", "t"},
                                          {"ltpl", "ltpl", "", "65535", "1", "2", "", "", "", "", "t"},
                                          {"belt", "belt", "", "", "", "", "", "", "", "", "t"}}));
  EXPECT_EQ(code_list(List::armor).count(), 3U);
  EXPECT_EQ(code_text(List::armor, 0), "lt");
  EXPECT_EQ(code_text(List::armor, 2), "belt");
  EXPECT_TRUE(contains(modules.log(), "Not Used Field: Source Art\r\n"));
  // The lists are filled between the phases, as phase 5 reads them. With two item types and three
  // sounds, type2 2 and usesound 3 of the first record are just past the end.
  fill_list(List::itemtypes, {"tors", "helm"});
  fill_list(List::sounds, {"item_armor", "item_helm", "item_belt"});
  ASSERT_EQ(modules.phase("armor", 5), 1);
  // The string tables hold no keys here, so namestr falls back to the item code.
  EXPECT_EQ(tree.output("armor"),
            table({header,
                   {"lt ", "lt", "helm", "", "item_armor", "", "lt", "12", "258", "513", "t"},
                   {"ltpl", "ltpl", "tors", "", "item_helm", "item_belt", "ltpl", "", "", "", "t"},
                   {"belt", "belt", "tors", "tors", "item_armor", "item_armor", "belt", "", "", "", "t"}}));
}

// It is the "name" column that collects codes, so a template with only "code" adds none. The item
// index runs through weapons, armor and misc in turn; with no armor codes, index 1 is already the
// first misc item.
TEST(ArmorConversion, WithoutANameColumnTheListStaysEmpty) {
  RunTree tree;
  tree.add_template("armor", table(rows_of({"code", "level"}, 2)));
  tree.add_bin("armor", Bin(kItemRecordSize).record().text(128, "cap").record().text(128, "skp").bytes());
  fixture::InProcessRun modules(tree);
  ASSERT_EQ(modules.phase("armor", 1), 1);
  EXPECT_EQ(code_list(List::armor).count(), 0U);
  fill_list(List::weapons, {"axe"});
  fill_list(List::misc, {"elx", "hpo"});
  EXPECT_EQ(item_code_at(1), "elx");
  EXPECT_EQ(item_code_at(2), "hpo");
  EXPECT_FALSE(item_code_at(3).has_value());
}
