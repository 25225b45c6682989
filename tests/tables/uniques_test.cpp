/*
 * Checks the tables of unique items, set items, sets and unique name parts. Most tests call phase
 * 1, fill the lists of other tables by hand, call phase 5 and compare the text. Property groups
 * are the common theme: a group is a property index followed by its parameter, minimum and
 * maximum, 16 bytes in all, and in the two set tables the index decides whether the parameter is
 * shown. The final test runs the whole program because it depends on a counter that outlives a
 * single table.
 */
#include <gtest/gtest.h>

#include "support/in_process.h"

using fixture::Bin;
using fixture::table;
using fixture::fill_list;

TEST(UniqueItemsTable, CollectsIndexNamesAndResolvesInPhaseFive) {
  fixture::RunTree tree;
  fixture::InProcessRun run(tree, /*keep_lists=*/true);
  const std::vector<std::string> header = {"index",  "code",         "enabled",  "nolimit", "carry1",
                                           "ladder", "chrtransform", "usesound", "prop1",   "par1",
                                           "min1",   "prop12",       "max12",    "*type",   "*eol"};
  tree.add_template("uniqueitems",
                        table({header, {"", "", "", "", "", "", "", "", "", "", "", "", "", "Axe", ""}}));
  // Property groups start at 140, so prop12 is at 140 + 11 * 16 = 316 and max12 is 12 bytes
  // further, at 328.
  Bin bin(332);
  bin.record().text(2, "The Gnasher").text(40, "hax").u8(44, 0x0A).u8(56, 1).u16(134, 2);
  bin.i32(140, 1).i32(144, 0).i32(148, 7).i32(316, 2).i32(328, -3);
  // Flag byte 0x05 is bits 0 and 2, enabled and carry1, the complement of the first record's pair.
  // prop12 is left at 0 and so shows pr0, the first property.
  bin.record().text(2, "Deathspade").text(40, "axe").u8(44, 0x05).i32(140, 3).i32(144, 4);
  tree.add_bin("uniqueitems", bin.bytes());
  ASSERT_EQ(run.phase("uniqueitems", 1), 1);
  EXPECT_EQ(code_list(List::uniqueitems).count(), 2U);
  // Entries are the names stored in the records, not generated keys.
  EXPECT_EQ(code_text(List::uniqueitems, 1), "Deathspade");
  fill_list(List::properties, {"pr0", "pr1", "pr2", "pr3"});
  fill_list(List::colors, {"whit", "lgry"});
  fill_list(List::sounds, {"so0", "so1", "so2"});
  ASSERT_EQ(run.phase("uniqueitems", 5), 1);
  // Flag byte 0x0A: nolimit and ladder. par1 = 0 is left empty by the plain formatting.
  EXPECT_EQ(tree.output("uniqueitems"),
            table({header,
                   {"The Gnasher", "hax", "", "1", "", "1", "lgry", "so2", "pr1", "", "7", "pr2", "-3", "Axe", "0"},
                   {"Deathspade", "axe", "1", "", "1", "", "whit", "so0", "pr3", "4", "", "pr0", "", "", "0"}}));
}

TEST(SetItemsTable, ParametersFollowTheirPropertyGroup) {
  fixture::RunTree tree;
  fixture::InProcessRun run(tree, /*keep_lists=*/true);
  const std::vector<std::string> header = {"index",  "set",     "prop1",        "par1",     "prop3",  "par3",
                                           "max9",   "aprop1a", "apar1a",       "aprop1b",  "apar1b", "aprop5b",
                                           "apar5b", "amax5b",  "dropsfxframe", "add func", "*item",  "*eol"};
  tree.add_template("setitems", table({header}));
  Bin bin(440);
  // prop3 valid with par3 0; aprop5b past the list with a parameter; set -1.
  bin.record().text(2, "Civerb's Ward").i32(44, 1).i32(136, 0).i32(140, 9).i32(168, 2).i32(172, 0).i32(276, 11);
  // aprop1b is 255 and aprop5b is 4, both past the four properties, so their parameters 3 and 6
  // are hidden with them. amax5b does not depend on the index and still prints 12. The offset of
  // aprop5b is 280 + 4 * 32 + 16 = 424, as each number has an a and a b group.
  bin.i32(280, 1).i32(284, -2).i32(296, 0xFF).i32(300, 3).i32(424, 4).i32(428, 6).i32(436, 12);
  bin.u8(134, 5).u8(135, 2);
  // Here prop3 is 4, one past the end, which hides par3 although it holds 8. aprop5b 3 is the last
  // valid index, so its parameter 0 is written as "0" and not left empty, unlike par1 in
  // uniqueitems.
  bin.record().text(2, "Civerb's Icon").i32(44, -1).i32(168, 4).i32(172, 8).i32(424, 3).i32(428, 0);
  tree.add_bin("setitems", bin.bytes());
  ASSERT_EQ(run.phase("setitems", 1), 1);
  EXPECT_EQ(code_text(List::setitems, 0), "Civerb's Ward");
  fill_list(List::properties, {"pr0", "pr1", "pr2", "pr3"});
  fill_list(List::sets, {"se0", "se1"});
  ASSERT_EQ(run.phase("setitems", 5), 1);
  EXPECT_EQ(
      tree.output("setitems"),
      table(
          {header,
           {"Civerb's Ward", "se1", "pr0", "9", "pr2", "0", "11", "pr1", "-2", "", "", "", "", "12", "5", "2", "", "0"},
           {"Civerb's Icon", "", "pr0", "0", "", "", "", "pr0", "0", "pr0", "0", "pr3", "0", "", "", "", "", "0"}}));
}

TEST(SetsTable, SetKeysAndPropertyGroups) {
  fixture::RunTree tree;
  fixture::InProcessRun run(tree, /*keep_lists=*/true);
  const std::vector<std::string> header = {"index",  "name",   "version", "PCode2a", "PParam2a", "PCode2b", "PParam2b",
                                           "PMax5b", "FCode1", "FParam1", "FMax8",   "level",    "*eol"};
  // The old key must be replaced, while level has no value from the record and keeps the
  // template's 1.
  tree.add_template("sets", table({header, {"Old Key", "", "", "", "", "", "", "", "", "", "", "1", ""}}));
  Bin bin(296);
  bin.record().u16(0, 7).u16(2, 30).u32(4, 1).i32(16, 1).i32(20, 0).i32(32, 5).i32(36, 4);
  // PMax5b closes the last P group at 140, and the F groups follow from 144: FMax8 is at 144 + 7 *
  // 16 + 12 = 268.
  bin.i32(140, 20).i32(144, 2).i32(148, -1).i32(268, 9);
  bin.record().u16(0, 0).u16(2, 65535).i32(16, 0).i32(20, 3);
  tree.add_bin("sets", bin.bytes());
  ASSERT_EQ(run.phase("sets", 1), 1);
  EXPECT_EQ(code_list(List::sets).count(), 2U);
  // The key number is the u16 stored at offset 0, not the row: the first row holds 7 and becomes
  // se7.
  EXPECT_EQ(code_text(List::sets, 0), "se7");
  EXPECT_EQ(tree.output("sets"), table({header,
                                            {"se7", "30", "1", "1", "", "5", "4", "20", "2", "-1", "9", "1", "0"},
                                            {"se0", "65535", "", "", "3", "", "", "", "", "", "", "", "0"}}));
  fill_list(List::properties, {"pr0", "pr1", "pr2"});
  // Between the two phases a zero parameter changes from empty to "0" where its property resolves,
  // as PParam2a in the first row does. Other zero numbers, such as PMax5b in the second row, stay
  // empty.
  ASSERT_EQ(run.phase("sets", 5), 1);
  // No string key resolves here, so the names fall back to the set keys; PCode2b 5 is past
  // the properties list, so its parameter is hidden too.
  EXPECT_EQ(tree.output("sets"), table({header,
                                            {"se7", "se7", "1", "pr1", "0", "", "", "20", "pr2", "-1", "9", "1", "0"},
                                            {"se0", "se0", "", "pr0", "3", "pr0", "0", "", "pr0", "0", "", "", "0"}}));
  EXPECT_EQ(code_list(List::sets).count(), 2U);  // phase 5 does not collect again
}

TEST(UniquePrefixTable, UnresolvedIndexesFallBackByTable) {
  struct Case {
    const char* module;
    const char* expected;
  };
  // Index 65535 resolves to no string. The prefix and suffix tables then show a short key made
  // from the index itself, and the other two show an empty cell; in both cases the template's old
  // text is gone.
  for (const Case& test : {Case{"uniqueprefix", "up65535"}, Case{"uniquesuffix", "us65535"},
                           Case{"uniqueappellation", ""}, Case{"uniquetitle", ""}}) {
    fixture::RunTree tree;
    fixture::InProcessRun run(tree, /*keep_lists=*/true);
    tree.add_template(test.module, table({{"Name"}, {"old"}}));
    tree.add_bin(test.module, Bin(2).record().u16(0, 65535).bytes());
    ASSERT_EQ(run.phase(test.module, 1), 1);
    ASSERT_EQ(run.phase(test.module, 5), 1) << test.module;
    EXPECT_EQ(tree.output(test.module), table({{"Name"}, {test.expected}})) << test.module;
  }
}

// The "Namco" counter is run-wide, so this runs the program itself for a fresh count.
TEST(UniqueTitleTable, NamcoKeepsTheTemplateOrCountsRows) {
  fixture::RunTree tree;
  // Three template rows meet four records, so the last row has no template cell to keep.
  tree.add_template("uniquetitle", table({{"Name", "Namco"}, {"", "Lord"}, {"", ""}, {"", "Sir"}}));
  Bin bin(2);
  for (int i = 0; i < 4; ++i) bin.record().u16(0, static_cast<uint16_t>(i));
  tree.add_bin("uniquetitle", bin.bytes());
  const auto result = fixture::run_tree(tree, {"-file", "uniquetitle"});
  // The counter also advances on rows that keep their text: row 1 gets ut1 and row 3 gets ut3,
  // although only two cells are filled from it.
  EXPECT_EQ(tree.output("uniquetitle"), table({{"Name", "Namco"}, {"", "Lord"}, {"", "ut1"}, {"", "Sir"}, {"", "ut3"}}))
      << result.console;
}
