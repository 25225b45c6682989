/*
 * Checks how gems, runes and books records become text rows when many of their numeric fields are
 * indexes into code lists. Each test writes a template and a binary table, fills the lists that
 * the indexes point into, runs the phases and compares the whole output table. The lists have to
 * be filled before phase 5, whose output holds the resolved codes. An index past the end of its
 * list gives an empty cell.
 */
#include <gtest/gtest.h>

#include "support/in_process.h"

using fixture::Bin;
using fixture::table;
using fixture::fill_list;
using fixture::fill_numbered_list;

namespace {

// Three weapons, three armor, two misc: item index W + 2 = 5 is the third armor record.
void fill_items() {
  fill_list(List::weapons, {"axe", "hax", "2ax"});
  fill_list(List::armor, {"cap", "skp", "hlm"});
  fill_list(List::misc, {"r01", "r02"});
}

}  // namespace

// Mods start at offset 48 and take 16 bytes each, with code, param, min and max at +0, +4, +8 and
// +12, three mods each for weapon, helm and shield. helmMod2Param is therefore at 48 + 4 * 16 + 4
// = 116.
TEST(GemsTable, ItemCodeAndModPropertiesAtTheirOffsets) {
  fixture::RunTree tree;
  fixture::InProcessRun run(tree, /*keep_lists=*/true);
  const std::vector<std::string> header = {"name",          "letter",         "code",           "nummods",
                                           "transform",     "weaponMod1Code", "weaponMod1Min",  "helmMod1Code",
                                           "helmMod2Param", "shieldMod1Code", "shieldMod3Code", "shieldMod3Max"};
  tree.add_template("gems", table({header}));
  Bin bin(192);
  bin.record().text(0, "Chipped Ruby").text(32, "r").u32(40, 5).u8(46, 3).u8(47, 8);
  bin.u32(48, 1).i32(56, -4).u32(96, 2).u32(116, 7).u32(144, 0).u32(176, 4).i32(188, 30);
  // There are eight items, so code 8 is one past the last and stays empty. The property fields
  // left at zero name pr0, because 0 is a valid index there.
  bin.record().text(0, "Flawed Ruby").u32(40, 8).u32(48, 0xFFFFFFFFU);
  tree.add_bin("gems", bin.bytes());
  fill_items();
  fill_list(List::properties, {"pr0", "pr1", "pr2"});
  ASSERT_EQ(run.phase("gems", 1), 1);
  ASSERT_EQ(run.phase("gems", 5), 1);
  EXPECT_EQ(tree.output("gems"),
            table({header,
                   {"Chipped Ruby", "r", "hlm", "3", "8", "pr1", "-4", "pr2", "7", "pr0", "", "30"},
                   {"Flawed Ruby", "", "", "", "", "", "", "pr0", "", "pr0", "pr0", ""}}));
}

TEST(RunesTable, RunesItemTypesAndSkillParameters) {
  fixture::RunTree tree;
  fixture::InProcessRun run(tree, /*keep_lists=*/true);
  const std::vector<std::string> header = {"Name",     "Rune Name", "complete", "itype1",  "itype6",   "etype3",
                                           "Rune1",    "Rune3",     "Rune6",    "T1Code1", "T1Param1", "T1Param2",
                                           "T1Param3", "T1Max7",    "*runes",   "eol"};
  tree.add_template("runes", table({header, std::vector<std::string>(16, "")}));
  Bin bin(288);
  // Rune indexes count through weapons, armor and misc in turn, so 6 is 3 + 3 + 0, the first misc
  // code r01. The item types are 16-bit indexes in which 0 names weap.
  bin.record().text(0, "Runeword1").text(64, "Steel").u8(128, 1).u16(134, 1).u16(144, 2).u16(150, 0);
  bin.u32(152, 6).u32(160, 0xFFFFFFFFU).u32(172, 7);
  bin.i32(176, 1).i32(180, 0).i32(196, 5).i32(212, -1).i32(284, 25);
  tree.add_bin("runes", bin.bytes());
  fill_items();
  fill_list(List::itemtypes, {"weap", "swor", "axe"});
  fill_list(List::properties, {"pr0", "pr1"});
  fill_numbered_list(List::skills, "sk", 6);
  ASSERT_EQ(run.phase("runes", 5), 1);
  // Rune3 4294967295 is no item; T1Param 0 is empty, 5 the sixth skill, -1 stays a number.
  EXPECT_EQ(tree.output("runes"), table({header,
                                             {"Runeword1", "Steel", "1", "swor", "axe", "weap", "r01", "", "r02", "pr1",
                                              "", "sk5", "-1", "25", "", "0"}}));
}

TEST(BooksTable, NamcoCompletedAndSkills) {
  fixture::RunTree tree;
  fixture::InProcessRun run(tree, /*keep_lists=*/true);
  const std::vector<std::string> header = {"Name",      "Completed",       "ScrollSkill",   "BookSkill",
                                           "SpellIcon", "ScrollSpellCode", "BookSpellCode", "Namco"};
  tree.add_template("books", table({header, {"tome", "0", "", "", "", "", "", "keep"}}));
  Bin bin(32);
  for (uint32_t i = 0; i < 3; ++i) {
    // The byte 0xFF is read as signed and gives -1. The last record asks for BookSkill 3 of three
    // skills and gets an empty cell, while ScrollSkill 0 names sk0, unlike a zero T1Param.
    bin.record().u16(0, 65535).u8(2, 0xFF).u32(8, i).u32(12, i + 1).text(24, "tsc").text(28, "tbk");
  }
  tree.add_bin("books", bin.bytes());
  fill_numbered_list(List::skills, "sk", 3);
  ASSERT_EQ(run.phase("books", 5), 1);
  EXPECT_EQ(tree.output("books"), table({header,
                                             {"", "1", "sk0", "sk1", "-1", "tsc", "tbk", "bk0"},
                                             {"", "1", "sk1", "sk2", "-1", "tsc", "tbk", "bk1"},
                                             {"", "1", "sk2", "", "-1", "tsc", "tbk", "bk2"}}));
}
