// The item tables read each other's lists in the program itself: a module's phase 2 runs the
// phase 1 of the providers it reads, and its phase 5 writes their keys.
#include <gtest/gtest.h>

#include "support/fixture.h"

using fixture::Bin;
using fixture::RunTree;
using fixture::table;

namespace {

// Adds four properties, codes 0 to 3, so the highest key that resolves is pr3.
void add_properties(const RunTree& tree) {
  tree.add_template("properties", table({{"code"}}));
  Bin bin(46);
  for (uint16_t code = 0; code < 4; ++code) bin.record().u16(0, code);
  tree.add_bin("properties", bin.bytes());
}

}  // namespace

// Requests setitems alone, so the set and property keys in its output depend on the providers
// being read as well.
TEST(SetitemsReferences, SetAndPropertyKeysComeFromTheirTables) {
  RunTree tree;
  add_properties(tree);
  tree.add_template("sets", table({{"index", "name"}}));
  // The stored numbers 7 and 9 differ from the positions 0 and 1. Set 1 therefore has to give se9,
  // the key of the second record, and not se1.
  tree.add_bin("sets", Bin(296).record().u16(0, 7).record().u16(0, 9).bytes());
  tree.add_template("setitems", table({{"index", "set", "prop1", "par1"}}));
  Bin items(440);
  items.record().text(2, "Civerb's Ward").i32(44, 1).i32(136, 3).i32(140, 0);
  // Set 2 and property 4 are each one past their lists. The parameter 6 is left blank along with
  // its property, while the 0 beside the valid pr3 above is written.
  items.record().text(2, "Civerb's Icon").i32(44, 2).i32(136, 4).i32(140, 6);
  tree.add_bin("setitems", items.bytes());
  const auto result = fixture::run_tree(tree, {"-file", "setitems"});
  EXPECT_EQ(
      tree.output("setitems"),
      table({{"index", "set", "prop1", "par1"}, {"Civerb's Ward", "se9", "pr3", "0"}, {"Civerb's Icon", "", "", ""}}))
      << result.console;
}

TEST(CubemainReferences, UniqueSetAndPropertyNamesComeFromTheirTables) {
  RunTree tree;
  add_properties(tree);
  tree.add_template("uniqueitems", table({{"index"}}));
  tree.add_bin("uniqueitems", Bin(332).record().text(2, "The Gnasher").record().text(2, "Deathspade").bytes());
  tree.add_template("setitems", table({{"index"}}));
  tree.add_bin("setitems", Bin(440).record().text(2, "Civerb's Ward").bytes());
  const std::vector<std::string> header = {"description", "input 1", "input 2", "output", "mod 1", "output b"};
  tree.add_template("cubemain", table({header}));
  Bin recipes(328);
  // Item numbers count from 1 here: 2 picks Deathspade, the second unique item. The byte two past
  // the number selects the list, 7 for unique items and 5 for set items.
  recipes.record().u8(20, 0x41).u16(24, 2).u8(26, 7).u8(28, 0x41).u16(32, 1).u8(34, 5);
  // Output b asks for set item 2 when there is just one, so its cell is blank.
  recipes.u8(76, 8).u16(80, 1).u8(82, 7).u32(100, 3).u8(160, 8).u16(164, 2).u8(166, 5);
  tree.add_bin("cubemain", recipes.bytes());
  const auto result = fixture::run_tree(tree, {"-file", "cubemain"});
  EXPECT_EQ(tree.output("cubemain"), table({header, {"cm0", "Deathspade", "Civerb's Ward", "The Gnasher", "pr3", ""}}))
      << result.console;
}
