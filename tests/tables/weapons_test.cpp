/*
 * Builds small template and binary tables in a temporary tree, converts them and compares the text
 * output cell by cell. One test goes through a whole command-line run, where the item type list
 * comes from its own table; the other steps through phases 1 and 5 by hand, filling the hit class
 * list in between.
 */
#include <gtest/gtest.h>

#include "support/in_process.h"
#include "tables/item_layout.h"

using fixture::Bin;
using fixture::RunTree;
using fixture::table;
using fixture::contains;
using fixture::fill_list;

TEST(WeaponsConversion, ItemTypesResolveAndWeaponclassIsCopied) {
  RunTree tree;
  tree.add_template("itemtypes", table({{"ItemType", "Code"}, {"", ""}, {"", ""}}));
  tree.add_bin("itemtypes", Bin(228).record().text(0, "axe").record().text(0, "swor").bytes());
  const std::vector<std::string> header = {"name",  "code",      "type", "type2", "speed",     "alternateGfx",
                                           "wclass", "hit class", "special", "namestr", "PermStoreItem"};
  // The "s" cells have no value in the records below, so their survival shows that an uncompiled
  // column keeps its template text.
  tree.add_template("weapons", table({header, {"Hand Axe", "", "", "", "", "", "", "", "s", "", ""},
                                      {"Long Sword", "", "", "", "", "", "", "", "s", "", ""}}));
  Bin bin(kItemRecordSize);
  // Type index 0 gives "axe", while type2 index 2 is past the two item types and gives an empty
  // cell. 0xFFF6 is read as signed 16-bit: 65526 - 65536 = -10. 70000 does not fit in 16 bits, so
  // a narrower read would change it.
  bin.record().text(128, "hax").u16(286, 0).u16(288, 2).u16(216, 0xFFF6).text(144, "axe").text(192, "1hs")
      .u8(316, 1).u32(420, 70000);
  // Both type indexes are 1, so "swor" appears twice; the unset field at 420 stays zero and comes
  // out empty.
  bin.record().text(128, "lsd").u16(286, 1).u16(288, 1).u16(216, 10).u8(316, 0);
  tree.add_bin("weapons", bin.bytes());
  const std::string weaponclass = table({{"weaponclass", "code"}, {"One Hand Swing", "1hs"}});
  tree.add_template("weaponclass", weaponclass);
  const auto run = fixture::run_tree(tree, {"-file", "weapons"});
  ASSERT_EQ(run.exit_status, 0);
  // Hit classes come from another table's list, absent here: those cells stay empty.
  EXPECT_EQ(tree.output("weapons"),
            table({header,
                   {"hax", "hax", "axe", "", "-10", "axe", "1hs", "", "s", "hax", "70000"},
                   {"lsd", "lsd", "swor", "swor", "10", "", "", "", "s", "lsd", ""}}));
  // No weaponclass binary was added, so its template must come through unchanged.
  EXPECT_EQ(tree.output("weaponclass"), weaponclass);
  EXPECT_TRUE(contains(run.console, "Not Used Field: special\r\n"));
  EXPECT_TRUE(contains(run.console, "depend itemtypes"));
  EXPECT_TRUE(contains(run.console, "depend hitclass"));
}

TEST(WeaponsConversion, CodeColumnCollectsAndHitClassesResolve) {
  RunTree tree;
  const std::vector<std::string> header = {"name", "code", "hit class"};
  tree.add_template("weapons", table({header, {"a", "", ""}, {"b", "", ""}, {"c", "", ""}}));
  Bin bin(kItemRecordSize);
  // The trailing space is trimmed from the code cell and the collected list, but remains in the
  // name cell after phase 5.
  bin.record().text(128, "ktr ").u8(316, 1);
  bin.record().text(128, "wsp").u8(316, 2);
  bin.record().text(128, "9ax").u8(316, 0);
  tree.add_bin("weapons", bin.bytes());
  fixture::InProcessRun modules(tree);
  ASSERT_EQ(modules.phase("weapons", 1), 1);
  // Phase 1 keeps the template's names.
  EXPECT_EQ(tree.output("weapons"), table({header, {"a", "ktr", "1"}, {"b", "wsp", "2"}, {"c", "9ax", ""}}));
  EXPECT_EQ(code_list(List::weapons).count(), 3U);
  EXPECT_EQ(code_text(List::weapons, 0), "ktr");
  // Must precede phase 5, which turns indexes into these names: 1 becomes "hth", 2 is past the end
  // and becomes empty, and 0, blank after phase 1, becomes "none".
  fill_list(List::hitclass, {"none", "hth"});
  ASSERT_EQ(modules.phase("weapons", 5), 1);
  EXPECT_EQ(tree.output("weapons"),
            table({header, {"ktr ", "ktr", "hth"}, {"wsp", "wsp", ""}, {"9ax", "9ax", "none"}}));
}
