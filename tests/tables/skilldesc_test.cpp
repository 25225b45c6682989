/*
 * Checks the layout of the skilldesc table and its conversion to text. The layout test pins
 * offsets, widths and lookup counts; the conversion test puts a template and three binary records
 * in a scratch tree and compares the written text after phase 1 and again after phase 5. Phase 1
 * prints plain numbers and fills the skilldesc code list. Phase 5 turns indexes into keys, so the
 * lists it reads must be filled before it runs.
 */
#include <gtest/gtest.h>

#include "lookups/code_list.h"
#include "support/fixture.h"
#include "support/in_process.h"
#include "tables/skill_layouts.h"
#include "tables/skill_support.h"

using fixture::Bin;
using fixture::contains;
using fixture::fill_list;
using fixture::InProcessRun;
using fixture::RunTree;
using skill_tests::blank_table;

TEST(SkilldescLayout, DescriptorCountsAndOffsets) {
  const Layout& layout = skilldesc_layout();
  EXPECT_EQ(layout.size(), 112U);
  skill_tests::expect_columns(layout, {
      {"SkillPage", 2, FT_UINT8, 1},     {"str mana", 16, FT_UINT16, 2},    {"descatt", 20, FT_UINT16, 2},
      {"ddam calc2", 28, FT_UINT32, 4},  {"p3dmelem", 34, FT_UINT8, 1},     {"p1dmmin", 36, FT_UINT32, 4},
      {"p3dmmax", 56, FT_UINT32, 4},     {"descmissile3", 64, FT_UINT16, 2}, {"descline6", 71, FT_UINT8, 1},
      {"dsc2line1", 72, FT_UINT8, 1},    {"dsc3line7", 82, FT_UINT8, 1},    {"desctexta1", 84, FT_UINT16, 2},
      {"dsc2texta4", 102, FT_UINT16, 2}, {"dsc3texta7", 116, FT_UINT16, 2}, {"desctextb3", 122, FT_UINT16, 2},
      {"dsc3textb7", 150, FT_UINT16, 2}, {"desccalca1", 152, FT_UINT32, 4}, {"dsc2calca4", 188, FT_UINT32, 4},
      {"dsc3calca7", 216, FT_UINT32, 4}, {"desccalcb1", 220, FT_UINT32, 4}, {"dsc2calcb4", 256, FT_UINT32, 4},
      {"dsc3calcb7", 284, FT_UINT32, 4},
  });
  const LookupColumns& lookups = skilldesc_lookups();
  EXPECT_TRUE(lookups.missing().empty());
  EXPECT_EQ(lookups.formula_count(), 42U);
  // The terms add up to 88, which leaves 24 of the 112 columns without a lookup.
  EXPECT_EQ(lookups.size(), 1U + 5U + 34U + 3U + 3U + 42U);  // ListRow, strings, texts, codes, formulas
}

TEST(SkilldescConversion, KeysLookupsAndEmptyCells) {
  RunTree tree;
  const std::vector<std::string> header = {"skilldesc", "SkillPage", "ListRow",     "str name",   "desctextb3",
                                           "dsc3texta7", "p1dmelem",  "descmissile2", "desccalca1", "dsc3calcb7",
                                           "descline1",  "eol"};
  tree.add_template("skilldesc", blank_table(header, 1));
  // A record ends with its last column: dsc3calcb7 starts at 284 and is 4 bytes wide, giving 288.
  // The template has one row for three records, so the row count of the output has to come from
  // the records.
  Bin bin(288);
  bin.record().u8(2, 1).u8(5, 0xFF).u16(8, 5).u16(122, 20005).u16(116, 10001).u8(32, 1).u16(62, 1);
  bin.u32(152, 0xFFFFFFFF).u32(284, 0).u8(66, 4);
  // Both 2s are one past the end of the two-entry lists that phase 5 reads, so p1dmelem and
  // descmissile2 go from "2" to empty. The blank third record holds index 0, a real entry, and
  // gives fire and ml0.
  bin.record().u8(5, 3).u16(8, 0xFFFF).u8(32, 2).u16(62, 2);
  bin.record();
  tree.add_bin("skilldesc", bin.bytes());
  skill_tests::add_blank_table(tree, "missiles", {"Missile"}, 2);

  InProcessRun run(tree);
  ASSERT_EQ(run.phase("skilldesc", 1), 1);
  EXPECT_EQ(tree.output("skilldesc"), fixture::table({header,
                                                      {"sd0", "1", "255", "5", "20005", "10001", "1", "1",
                                                       "4294967295", "", "4", "0"},
                                                      {"sd1", "", "3", "65535", "", "", "2", "2", "", "", "", "0"},
                                                      {"sd2", "", "", "", "", "", "", "", "", "", "", "0"}}));
  EXPECT_EQ(code_list(List::skilldesc).count(), 3U);
  EXPECT_EQ(code_text(List::skilldesc, 2), "sd2");

  // Phase 1 of missiles collects ml0 and ml1, which descmissile2 needs in the next phase 5.
  ASSERT_EQ(run.phase("missiles", 1), 1);
  fill_list(List::elemtypes, {"fire", "cold"});
  // ListRow changes its reading here: byte 0xFF was 255 after phase 1 and becomes -1.
  ASSERT_EQ(run.phase("skilldesc", 5), 1);
  // No string tables and no skilldesccode formulas are loaded here: string keys and formulas
  // resolve to empty cells, 0xFFFF and 0xFFFFFFFF included.
  EXPECT_EQ(tree.output("skilldesc"), fixture::table({header,
                                                      {"sd0", "1", "-1", "", "", "", "cold", "ml1", "", "", "4", "0"},
                                                      {"sd1", "", "3", "", "", "", "", "", "", "", "", "0"},
                                                      {"sd2", "", "", "", "", "", "fire", "ml0", "", "", "", "0"}}));
  EXPECT_EQ(code_list(List::skilldesc).count(), 3U);
  EXPECT_FALSE(contains(run.log(), "Unknown Field"));
}
