#include <gtest/gtest.h>

#include "lookups/code_list.h"
#include "support/fixture.h"
#include "tables/skill_layouts.h"
#include "tables/skill_support.h"

using fixture::Bin;
using fixture::RunTree;
using skill_tests::blank_table;
using skill_tests::cell;
using skill_tests::InProcessRun;

TEST(SkilldescLayout, DescriptorCountsAndOffsets) {
  const Layout& layout = skilldesc_layout();
  EXPECT_EQ(layout.size(), 112U);
  struct Expected {
    std::string_view header;
    uint32_t offset;
    FieldType type;
  };
  for (const Expected& e : {
           Expected{"SkillPage", 2, FT_UINT8},     Expected{"str mana", 16, FT_UINT16},
           Expected{"descatt", 20, FT_UINT16},     Expected{"ddam calc2", 28, FT_UINT32},
           Expected{"p3dmelem", 34, FT_UINT8},     Expected{"p1dmmin", 36, FT_UINT32},
           Expected{"p3dmmax", 56, FT_UINT32},     Expected{"descmissile3", 64, FT_UINT16},
           Expected{"descline6", 71, FT_UINT8},    Expected{"dsc2line1", 72, FT_UINT8},
           Expected{"dsc3line7", 82, FT_UINT8},    Expected{"desctexta1", 84, FT_UINT16},
           Expected{"dsc2texta4", 102, FT_UINT16}, Expected{"dsc3texta7", 116, FT_UINT16},
           Expected{"desctextb3", 122, FT_UINT16}, Expected{"dsc3textb7", 150, FT_UINT16},
           Expected{"desccalca1", 152, FT_UINT32}, Expected{"dsc2calca4", 188, FT_UINT32},
           Expected{"dsc3calca7", 216, FT_UINT32}, Expected{"desccalcb1", 220, FT_UINT32},
           Expected{"dsc2calcb4", 256, FT_UINT32}, Expected{"dsc3calcb7", 284, FT_UINT32},
       }) {
    const ColumnDescriptor* column = layout.find(normalize_column_name(e.header));
    ASSERT_NE(column, nullptr) << e.header;
    EXPECT_EQ(column->offset, e.offset) << e.header;
    EXPECT_EQ(column->type, e.type) << e.header;
  }
  const LookupColumns& lookups = skilldesc_lookups();
  EXPECT_TRUE(lookups.missing().empty());
  EXPECT_EQ(lookups.formula_count(), 42U);
  EXPECT_EQ(lookups.size(), 1U + 5U + 34U + 3U + 3U + 42U);  // ListRow, strings, texts, codes, formulas
}

TEST(SkilldescConversion, KeysLookupsAndEmptyCells) {
  RunTree tree;
  const std::vector<std::string> header = {"skilldesc", "SkillPage", "ListRow",     "str name",   "desctextb3",
                                           "dsc3texta7", "p1dmelem",  "descmissile2", "desccalca1", "dsc3calcb7",
                                           "descline1",  "eol"};
  tree.add_template("skilldesc", blank_table(header, 1));
  Bin bin(288);
  bin.record().u8(2, 1).u8(5, 0xFF).u16(8, 5).u16(122, 20005).u16(116, 10001).u8(32, 1).u16(62, 1);
  bin.u32(152, 0xFFFFFFFF).u32(284, 0).u8(66, 4);
  bin.record().u8(5, 3).u16(8, 0xFFFF).u8(32, 2).u16(62, 2);
  bin.record();
  tree.add_bin("skilldesc", bin.bytes());
  tree.add_template("missiles", blank_table({"Missile"}, 2));
  tree.add_bin("missiles", Bin(420).record().record().bytes());

  InProcessRun run(tree);
  ASSERT_EQ(run.phase("skilldesc", 1), 1);
  EXPECT_EQ(tree.output("skilldesc"), fixture::table({header,
                                                      {"sd0", "1", "255", "5", "20005", "10001", "1", "1",
                                                       "4294967295", "", "4", "0"},
                                                      {"sd1", "", "3", "65535", "", "", "2", "2", "", "", "", "0"},
                                                      {"sd2", "", "", "", "", "", "", "", "", "", "", "0"}}));
  EXPECT_EQ(code_list(List::skilldesc).count(), 3U);
  EXPECT_EQ(code_text(List::skilldesc, 2), "sd2");

  ASSERT_EQ(run.phase("missiles", 1), 1);
  skill_tests::fill_list_by_hand(List::elemtypes, {"fire", "cold"});
  ASSERT_EQ(run.phase("skilldesc", 5), 1);
  // No string tables and no skilldesccode formulas are loaded here: string keys and formulas
  // resolve to empty cells, 0xFFFF and 0xFFFFFFFF included.
  EXPECT_EQ(tree.output("skilldesc"), fixture::table({header,
                                                      {"sd0", "1", "-1", "", "", "", "cold", "ml1", "", "", "4", "0"},
                                                      {"sd1", "", "3", "", "", "", "", "", "", "", "", "0"},
                                                      {"sd2", "", "", "", "", "", "fire", "ml0", "", "", "", "0"}}));
  EXPECT_EQ(code_list(List::skilldesc).count(), 3U);
  EXPECT_FALSE(skill_tests::contains(run.log(), "Unknown Field"));
}

TEST(SkilldescConversion, PhaseTwoFailsWithoutItsFormulas) {
  RunTree tree;
  tree.add_template("skilldesc", blank_table({"skilldesc"}, 1));
  tree.add_bin("skilldesc", Bin(288).record().bytes());
  InProcessRun run(tree);
  ASSERT_EQ(run.phase("skilldesc", 1), 1);
  EXPECT_EQ(run.phase("skilldesc", 2), 0);  // no skilldesccode.bin
}
