/*
 * Checks the superuniques table: the keys collected in phase 1, the lookups made over a whole run,
 * and the use of its keys by monpreset. Records are 52 bytes, and the treasure class columns
 * depend on a second table that a helper adds to the tree, since its names resolve by position.
 * That position is shifted by a run-wide offset, which a test must set before it runs the phases.
 */
#include <gtest/gtest.h>

#include "base/registry.h"
#include "support/in_process.h"

using fixture::Bin;
using fixture::RunTree;
using fixture::table;
using fixture::contains;
using fixture::fill_list;
using fixture::ProviderRun;
using fixture::InProcessRun;

namespace {

const std::vector<std::string> kTreasureHeader = {"Treasure Class", "Picks", "Term"};

// The order of names is the order of records and so fixes each name's index. Both templates are
// added because the treasure class module works with two texts; the second one has no binary table
// here.
void add_treasure_classes(const RunTree& tree, std::initializer_list<std::string_view> names) {
  tree.add_template("TreasureClassEx", table({kTreasureHeader}));
  tree.add_template("treasureclass", table({{"Treasure Class"}}));
  Bin bin(736);
  for (const std::string_view name : names) bin.record().text(0, name).u32(32, 1);
  tree.add_bin("TreasureClassEx", bin.bytes());
}

const std::vector<std::string> kHeader = {"Superunique", "Name",  "Class", "hcIdx", "MonSound", "MinGrp",
                                          "Utrans(H)",   "TC",    "TC(N)", "TC(H)", "*eol"};

}  // namespace

TEST(SuperuniquesModule, PhaseOneCollectsKeysInTheNameColumn) {
  RunTree tree;
  tree.add_template("superuniques", table({kHeader, {"Bishibosh", "", "", "", "", "", "", "", "", "", "x"}}));
  Bin bin(52);
  // The number 7 at offset 2 does not appear in the phase 1 text: Name gets the generated key su0
  // in its place. The Superunique cell keeps the template's text, and TC is still the raw 2.
  bin.record().u16(2, 7).u32(4, 1).u32(8, 9).u16(44, 2);
  bin.record().u16(2, 8);
  bin.record();
  tree.add_bin("superuniques", bin.bytes());
  InProcessRun run(tree);
  ASSERT_EQ(run.phase("superuniques", 1), 1);
  EXPECT_EQ(tree.output("superuniques"), table({kHeader,
                                                {"Bishibosh", "su0", "1", "9", "", "", "", "2", "", "", "x"},
                                                {"", "su1", "", "", "", "", "", "", "", "", ""},
                                                {"", "su2", "", "", "", "", "", "", "", "", ""}}));
  const CodeList& list = code_list(List::superuniques);
  EXPECT_EQ(list.count(), 3U);
  EXPECT_EQ(list.at(1).value_or(""), "su1");
}

TEST(SuperuniquesModule, ClassesSoundSetsAndNamesWithoutStrings) {
  RunTree tree;
  add_treasure_classes(tree, {"Act 1 Good"});
  tree.add_template("monsounds", table({{"Id", "EOL"}}));
  tree.add_bin("monsounds", Bin(148).record().record().bytes());
  tree.add_template("superuniques", table({kHeader}));
  Bin bin(52);
  // Row 0 resolves everything: Class 1 is ms1, MonSound 1 is mo1, and the three treasure class
  // fields stay 0, the index of the single class.
  bin.record().u16(2, 3).u32(4, 1).u32(8, 4).u32(24, 1).u32(28, 2).u8(42, 5);
  // Row 1 goes just past the lists with Class 2, MonSound 2 and TC 1. TC(N) is 0 and resolves,
  // while TC(H) 0xFFFF is empty, so each of the three columns is looked up on its own.
  bin.record().u16(2, 9).u32(4, 2).u32(24, 2).u16(44, 1).u16(46, 0).u16(48, 0xFFFF);
  tree.add_bin("superuniques", bin.bytes());
  InProcessRun run(tree);
  // The tree has no monstats table, so its list is filled by hand before the phases run.
  fill_list(List::monstats, {"ms0", "ms1"}, ProviderRun::done);
  ASSERT_EQ(run.phases("superuniques"), 1);
  // No string table resolves here: Name keeps the record's key.
  EXPECT_EQ(tree.output("superuniques"), table({kHeader,
                                                {"su0", "su0", "ms1", "4", "mo1", "2", "5", "Act 1 Good", "Act 1 Good",
                                                 "Act 1 Good", "0"},
                                                {"su1", "su1", "", "", "", "", "", "", "Act 1 Good", "", "0"}}));
  EXPECT_FALSE(contains(run.log(), "Unknown Field"));
}

TEST(SuperuniquesModule, TreasureClassesThroughTheOffsetAndTheGoldRule) {
  // The position looked up is tc minus offset. With offset 1, tc 3 is position 2, Gold2; tc 0
  // falls below the list and is empty, as is tc 4 with offset 0, just past the end. Position 1 is
  // the class named exactly Gold, which gives an empty cell, while Gold2 and Golden Chest are
  // shown, so a match on the beginning of the name would fail here.
  const struct {
    int32_t offset;
    uint16_t tc;
    std::string cell;
  } cases[] = {
      {0, 0, "Act 1 Good"}, {0, 1, ""}, {0, 2, "Gold2"}, {0, 3, "Golden Chest"}, {0, 4, ""},
      {1, 1, "Act 1 Good"}, {1, 0, ""}, {1, 3, "Gold2"},  {1, 0xFFFF, ""},
  };
  for (const auto& c : cases) {
    RunTree tree;
    add_treasure_classes(tree, {"Act 1 Good", "Gold", "Gold2", "Golden Chest"});
    const std::vector<std::string> header = {"TC", "TC(N)", "TC(H)"};
    tree.add_template("superuniques", table({header}));
    tree.add_bin("superuniques", Bin(52).record().u16(44, c.tc).u16(46, c.tc).u16(48, c.tc).bytes());
    InProcessRun run(tree);
    // Has to come before the phases, because they read the offset while resolving the cells.
    set_tc_offset(c.offset);
    ASSERT_EQ(run.phases("superuniques"), 1);
    EXPECT_EQ(tree.output("superuniques"), table({header, {c.cell, c.cell, c.cell}}))
        << "offset " << c.offset << " tc " << c.tc;
  }
}

TEST(SuperuniquesModule, PresetsShowTheSuperUniqueKeys) {
  RunTree tree;
  tree.add_template("superuniques", table({{"Superunique", "Name"}}));
  tree.add_bin("superuniques", Bin(52).record().record().record().bytes());
  tree.add_template("monpreset", table({{"Act", "Place"}}));
  // The u16 at offset 2 is the index into the three keys: 1 gives su1 and 3 is one past the end.
  // Byte 1 is 2 in both records, so the index alone makes the second Place empty. That record's
  // Act is 0, also written as empty.
  tree.add_bin("monpreset", Bin(4).record().u8(0, 1).u8(1, 2).u16(2, 1).record().u8(1, 2).u16(2, 3).bytes());
  InProcessRun run(tree);
  // Only monpreset is asked for; the keys appear because its phases bring in superuniques.
  ASSERT_EQ(run.phases("monpreset"), 1);
  EXPECT_EQ(tree.output("monpreset"), table({{"Act", "Place"}, {"1", "su1"}, {"", ""}}));
}
