// The object tables: objects, objgroup, objmode, objtype and shrines.
#include <gtest/gtest.h>

#include "support/in_process.h"
#include "tables/world_headers.h"
#include "tables/world_test_kit.h"

using fixture::Bin;
using fixture::contains;
using fixture::RunTree;
using fixture::table;
using world_test::column;

namespace {

// Builds a full-width row from just the named cells and leaves the rest empty, so a test need not
// spell out 160 columns. at() throws if the column index is outside the header.
std::vector<std::string> cells_of(const std::vector<std::string>& header,
                                  const std::vector<std::pair<std::string, std::string>>& cells) {
  std::vector<std::string> row(header.size());
  for (const auto& [name, text] : cells) row.at(world_headers::column_of(header, name)) = text;
  return row;
}

}  // namespace

// Gives the template Ids that disagree with the row numbers, to show that Id is generated while
// the columns reported as not used keep their template text.
TEST(ObjectsModule, IdCountsFromZeroAndTheNotCompiledColumnsAreKept) {
  RunTree tree;
  const std::vector<std::string> header = world_headers::objects();
  EXPECT_EQ(header.size(), 160U);
  std::vector<std::vector<std::string>> rows = {header};
  for (const char* id : {"12", "", "7"}) {
    rows.push_back(cells_of(header, {{"Id", id}, {"description - not loaded", "a chest"}, {"Flicker", "1"}}));
  }
  tree.add_template("objects", table(rows));
  Bin bin(448);
  // The token fills bytes 192 to 194 and SpawnMax follows at 195, so reading the token up to a
  // terminator would run into the next field. At 328 and 332 just the low 16 bits count: 0xFFFE is
  // -2, and 0x00010005 is 5.
  bin.record().text(0, "Wooden Chest").text(192, "ABC").u8(195, 4).u32(328, 0xFFFFFFFE).u32(332, 0x00010005);
  // These calls go on filling the first record; the next record() starts a new one. The 9s at 364
  // and 414 turn up in none of the checked cells, and MonsterOK and Left are expected blank.
  bin.u8(296, 1).u8(297, 2).u8(337, 3).u8(352, 8).u8(354, 0xFF).i32(360, -2).u8(364, 9).u8(373, 1);
  bin.i32(404, -7).u8(413, 6).u8(414, 9).u8(432, 1).u32(444, 300);
  bin.record();
  // 64 letters fill the name field to its last byte, leaving no terminator.
  bin.record().text(0, std::string(64, 'n'));
  tree.add_bin("objects", bin.bytes());
  const auto run = fixture::run_tree(tree, {"-file", "objects"});
  ASSERT_EQ(run.exit_status, 0) << run.console;
  EXPECT_FALSE(contains(run.console, "Unknown Field")) << run.console;
  EXPECT_TRUE(contains(run.console, "Not Used Field: description - not loaded\r\n"));
  EXPECT_TRUE(contains(run.console, "Not Used Field: Flicker\r\n"));

  const std::string out = tree.output("objects");
  using V = std::vector<std::string>;
  EXPECT_EQ(column(out, "Id"), (V{"0", "1", "2"}));
  EXPECT_EQ(column(out, "description - not loaded"), (V{"a chest", "a chest", "a chest"}));
  EXPECT_EQ(column(out, "Flicker"), (V{"1", "1", "1"}));
  EXPECT_EQ(column(out, "Name"), (V{"Wooden Chest", "", std::string(64, 'n')}));
  // Three letters and no terminator: the field's width.
  EXPECT_EQ(column(out, "Token"), (V{"ABC", "", ""}));
  EXPECT_EQ(column(out, "SpawnMax"), (V{"4", "", ""}));
  // 16-bit numbers in 4-byte fields.
  EXPECT_EQ(column(out, "Xoffset"), (V{"-2", "", ""}));
  EXPECT_EQ(column(out, "Yoffset"), (V{"5", "", ""}));
  // Signed and unsigned fields are both covered: the byte 0xFF in Xspace reads as -1, while
  // AutoMap gives 300 from four bytes.
  const std::pair<const char*, const char*> first_row[] = {
      {"IsAttackable0", "1"}, {"Start0", "2"}, {"HD", "3"},   {"S8", "8"},        {"Xspace", "-1"},
      {"NameOffset", "-2"},   {"MonsterOK", ""}, {"Sync", "1"}, {"Parm7", "-7"},   {"CollisionSubst", "6"},
      {"Left", ""},           {"Beta", "1"},   {"AutoMap", "300"},
  };
  for (const auto& [name, cell] : first_row) EXPECT_EQ(column(out, name).at(0), cell) << name;
}

// Compares the second conversion with the first instead of with fixed numbers, so the test holds
// wherever the counter stood at its start. If the first pass ends at 1, the second must give 2 and
// 3.
TEST(ObjectsModule, TheIdCounterRunsOnAcrossConversions) {
  // Phase 1 runs once per run; should it run again, the numbers go on rather than restart.
  RunTree tree;
  tree.add_template("objects", table({{"Id", "Name"}}));
  Bin bin(448);
  bin.record().record();
  tree.add_bin("objects", bin.bytes());
  fixture::InProcessRun run(tree);
  ASSERT_EQ(run.phase("objects", 1), 1);
  const auto first = column(tree.output("objects"), "Id");
  ASSERT_EQ(run.phase("objects", 1), 1);
  const auto second = column(tree.output("objects"), "Id");
  // The sizes are asserted first because the lines below index both vectors.
  ASSERT_EQ(first.size(), 2U);
  ASSERT_EQ(second.size(), 2U);
  EXPECT_EQ(std::stoul(second[0]), std::stoul(first[1]) + 1);
  EXPECT_EQ(std::stoul(second[1]), std::stoul(first[1]) + 2);
}

// Both GroupName and Offset are generated from the row number, so the template's Barrels and 40
// are replaced by og0 and 0. Offset prints its zero, whereas a zero ID0 is left blank.
TEST(ObjgroupModule, OffsetCountsAndGroupNameIsGenerated) {
  RunTree tree;
  std::vector<std::string> header = {"GroupName", "Offset", "ID0", "ID7", "DENSITY0", "PROB7", "SHRINES", "WELLS"};
  tree.add_template("objgroup", table({header, {"Barrels", "40", "", "", "", "", "", ""}}));
  Bin bin(52);
  // 4000000000 does not fit a signed 32-bit number, so ID7 must be read as unsigned. The 7 at
  // offset 50 belongs to no listed column and appears in no expected cell.
  bin.record().u32(0, 0).u32(28, 4000000000U).u8(32, 8).u8(47, 50).u8(48, 1).u8(49, 2).u8(50, 7);
  bin.record().u32(0, 12);
  bin.record();
  tree.add_bin("objgroup", bin.bytes());
  const auto run = fixture::run_tree(tree, {"-file", "objgroup"});
  ASSERT_EQ(run.exit_status, 0) << run.console;
  // This text is part of both the unknown and the not used messages, so neither may be logged.
  EXPECT_FALSE(contains(run.console, "Field:")) << run.console;
  EXPECT_EQ(tree.output("objgroup"), table({header,
                                            {"og0", "0", "", "4000000000", "8", "50", "1", "2"},
                                            {"og1", "1", "12", "", "", "", "", ""},
                                            {"og2", "2", "", "", "", "", "", ""}}));
}

// One body serves objmode and objtype, whose records are laid out alike; they differ in the
// message logged for Beta.
TEST(ObjmodeModule, NameAndTokenAreTextAsStored) {
  for (const char* module : {"objmode", "objtype"}) {
    RunTree tree;
    tree.add_template(module, table({{"Name", "Token", "Beta"}, {"", "", "b"}}));
    Bin bin(52);
    bin.record().text(0, "Neutral").text(32, "NU");
    // Both texts fill their fields, 32 and 20 bytes, so each must end at the field's width.
    bin.record().text(0, std::string(32, 'm')).text(32, std::string(20, 't'));
    // A token of "0" is text and has to survive, unlike a numeric zero, which other columns write
    // as a blank.
    bin.record().text(32, "0");
    tree.add_bin(module, bin.bytes());
    const auto run = fixture::run_tree(tree, {"-file", module});
    ASSERT_EQ(run.exit_status, 0) << run.console;
    EXPECT_EQ(tree.output(module), table({{"Name", "Token", "Beta"},
                                          {"Neutral", "NU", "b"},
                                          {std::string(32, 'm'), std::string(20, 't'), ""},
                                          {"", "0", ""}}))
        << module;
    // objtype lists Beta as not used; objmode does not know it.
    const bool is_objtype = std::string_view(module) == "objtype";
    EXPECT_EQ(contains(run.console, "Not Used Field: Beta\r\n"), is_objtype) << module;
    EXPECT_EQ(contains(run.console, "Unknown Field: Beta\r\n"), !is_objtype) << module;
  }
}

// Shrine Type and Shrine name both receive the row's key, sr0 or sr1, in place of the template
// text. Effect is not used, so its template cell is kept. Code prints the stored number, and the
// first record's 0 becomes a blank.
TEST(ShrinesModule, BothKeyColumnsGetTheSameKey) {
  RunTree tree;
  const std::vector<std::string> header = {"Code", "Shrine Type", "Shrine name", "Effect", "Duration in frames",
                                           "reset time in minutes", "rarity", "view name", "niftyphrase",
                                           "effectclass", "LevelMin"};
  tree.add_template("shrines", table({header,
                                      {"", "Shrine", "Quiet Shrine", "none", "", "", "", "", "", "", ""},
                                      {"", "Shrine", "Healing Shrine", "refill life", "", "", "", "", "", "", ""}}));
  Bin bin(184);
  bin.record().u32(0, 0).u32(12, 2400).u8(16, 4).u8(17, 1).text(18, "Quiet Shrine").text(50, "Nothing stirs");
  // The 'x' at 82 lies after the end of the text at 50 and must not show up in niftyphrase; the 9
  // at 182 belongs to no listed column.
  bin.u8(82, 'x').u16(178, 3).u16(180, 12).u16(182, 9);
  // The view name fills bytes 18 to 49 completely, so it ends by width and not by a terminator.
  bin.record().u32(0, 1).text(18, std::string(32, 'v'));
  tree.add_bin("shrines", bin.bytes());
  const auto run = fixture::run_tree(tree, {"-file", "shrines"});
  ASSERT_EQ(run.exit_status, 0) << run.console;
  EXPECT_TRUE(contains(run.console, "Not Used Field: Effect\r\n"));
  EXPECT_FALSE(contains(run.console, "Unknown Field")) << run.console;
  EXPECT_EQ(tree.output("shrines"),
            table({header,
                   {"", "sr0", "sr0", "none", "2400", "4", "1", "Quiet Shrine", "Nothing stirs", "3", "12"},
                   {"1", "sr1", "sr1", "refill life", "", "", "", std::string(32, 'v'), "", "", ""}}));
}
