// The level building tables: LvlMaze, lvlprest, LvlSub, lvltypes, LvlWarp and automap.
#include <gtest/gtest.h>

#include "support/in_process.h"
#include "tables/world_headers.h"
#include "tables/world_test_kit.h"

using fixture::Bin;
using fixture::contains;
using fixture::RunTree;
using fixture::table;
using world_test::column;
using world_test::records;
namespace fs = std::filesystem;

namespace {

// One table whose Name column is generated as a prefix plus the row's position. Automap is left
// out of the list because its rows carry no such name.
struct KeyedTable {
  // Name used to start the module, with -file or phase().
  const char* module;
  // Base name of the template, the .bin and the output. It is kept apart from module because some
  // differ in case, such as lvlmaze and LvlMaze.
  const char* table;
  // Size of one record in bytes.
  uint32_t record_size;
  // Put before the zero-based row number: lm gives lm0, lm1, lm2.
  const char* prefix;
};

constexpr KeyedTable kKeyedTables[] = {
    {"lvlmaze", "LvlMaze", 28, "lm"}, {"lvlprest", "lvlprest", 432, "lp"}, {"lvlsub", "LvlSub", 348, "ls"},
    {"lvltypes", "lvltypes", 1928, "lt"}, {"lvlwarp", "LvlWarp", 48, "lw"},
};

}  // namespace

TEST(LvlmazeAndSiblings, NameGetsThePrefixAndPositionWhateverTheTemplateHolds) {
  for (const KeyedTable& t : kKeyedTables) {
    RunTree tree;
    // The middle row is blank, so the test also covers a row without a name: it still becomes row
    // 1 of the numbering. Beta has no compiled field, so its cells must come through unchanged.
    tree.add_template(t.table, table({{"Name", "Beta"}, {"Cellar", "1"}, {"", ""}, {"Burrow", "x"}}));
    tree.add_bin(t.table, records(t.record_size, 3).bytes());
    const auto run = fixture::run_tree(tree, {"-file", t.module});
    EXPECT_EQ(run.exit_status, 0) << t.module << run.console;
    const std::string p = t.prefix;
    EXPECT_EQ(tree.output(t.table), table({{"Name", "Beta"}, {p + "0", "1"}, {p + "1", ""}, {p + "2", "x"}}))
        << t.module;
    EXPECT_TRUE(contains(run.console, "Not Used Field: Beta\r\n")) << t.module;
  }
}

TEST(LvlmazeAndSiblings, OnlyPhaseOneConverts) {
  for (const char* module : {"lvlmaze", "lvlprest", "lvlsub", "lvltypes", "lvlwarp", "automap"}) {
    RunTree tree;
    // Every table is present for every module, so a missing input can't be the reason why a phase
    // writes nothing.
    for (const KeyedTable& t : kKeyedTables) {
      tree.add_template(t.table, table({{"Name"}, {""}}));
      tree.add_bin(t.table, records(t.record_size, 1).bytes());
    }
    tree.add_template("automap", table({{"Cel1"}, {""}}));
    tree.add_bin("automap", records(44, 1).bytes());
    fixture::InProcessRun run(tree);
    // The later phases run first, while the output folder is still empty. After phase 1 the folder
    // holds a file, and a write by another phase could no longer be told apart.
    for (int phase = 2; phase <= 5; ++phase) EXPECT_EQ(run.phase(module, phase), 1) << module;
    EXPECT_TRUE(fs::is_empty(tree.output_dir)) << module;
    EXPECT_EQ(run.phase(module, 1), 1) << module;
    EXPECT_FALSE(fs::is_empty(tree.output_dir)) << module;
  }
}

TEST(LvltypesModule, IdCountsFromZeroInEveryConversion) {
  RunTree tree;
  // The template holds only the header; the three output rows come from the records in the .bin.
  tree.add_template("lvltypes", table({world_headers::lvltypes()}));
  Bin bin(1928);
  // File columns are 60 bytes wide, so File 32 starts at 31 * 60 = 1860. Its 60 letters run right
  // up to Act at 1920 with no closing zero, and the reader must stop at the width.
  bin.record().text(0, "Act1\\Camp\\floor.dt1").text(1860, std::string(60, 'f')).u32(1920, 1);
  bin.record().u32(1924, 1);
  // A record with nothing set still gets its Id and Name, while its zero fields turn into empty
  // cells.
  bin.record();
  tree.add_bin("lvltypes", bin.bytes());
  fixture::InProcessRun run(tree);
  // The second pass runs in the same process, so a counter that wasn't reset would give 3, 4, 5.
  for (int conversion = 0; conversion < 2; ++conversion) {
    EXPECT_EQ(run.phase("lvltypes", 1), 1);
    const std::string out = tree.output("lvltypes");
    EXPECT_EQ(column(out, "Id"), (std::vector<std::string>{"0", "1", "2"})) << conversion;
    EXPECT_EQ(column(out, "Name"), (std::vector<std::string>{"lt0", "lt1", "lt2"})) << conversion;
    EXPECT_EQ(column(out, "File 1"), (std::vector<std::string>{"Act1\\Camp\\floor.dt1", "", ""}));
    EXPECT_EQ(column(out, "File 32"), (std::vector<std::string>{std::string(60, 'f'), "", ""}));
    EXPECT_EQ(column(out, "Act"), (std::vector<std::string>{"1", "", ""}));
    EXPECT_EQ(column(out, "Expansion"), (std::vector<std::string>{"", "1", ""}));
  }
}

TEST(LvlprestModule, OutOfOrderFieldsAndTheFiles) {
  RunTree tree;
  // Columns are found by name, not by position: Dt1Mask stands fourth here although its field is
  // the last one in the record, at 428.
  std::vector<std::string> header = {"Name", "Def", "FillBlanks", "Dt1Mask", "SizeX", "Files"};
  world_headers::add_numbered(header, "File", 1, 6);
  header.push_back("Expansion");
  tree.add_template("lvlprest", table({header}));
  Bin bin(432);
  // The 77 at offset 36 belongs to no column of this header and must not appear in the output.
  bin.record().i32(0, 5).i32(28, 1).i32(32, 1).i32(36, 77).i32(40, 48).i32(64, 2).i32(428, -8);
  // File6 starts at 68 + 5 * 60 = 368, and its 60 letters end exactly where Dt1Mask begins.
  bin.text(68, "Act1\\Camp\\north.ds1").text(368, std::string(60, 's'));
  tree.add_bin("lvlprest", bin.bytes());
  const auto run = fixture::run_tree(tree, {"-file", "lvlprest"});
  ASSERT_EQ(run.exit_status, 0) << run.console;
  EXPECT_EQ(tree.output("lvlprest"),
            table({header, {"lp0", "5", "1", "-8", "48", "2", "Act1\\Camp\\north.ds1", "", "", "", "",
                            std::string(60, 's'), "1"}}));
}

TEST(LvlsubModule, FamiliesAndExpansion) {
  RunTree tree;
  const std::vector<std::string> header = {"Name", "File", "GridSize", "Prob0", "Prob4", "Trials0",
                                           "Trials4", "Max0", "Max4", "Expansion"};
  tree.add_template("LvlSub", table({header}));
  Bin bin(348);
  // Prob, Trials and Max are families of five 32-bit numbers, starting at 284, 304 and 324. Each
  // value is the field's place among the fifteen, so Trials4 at 320 holds 10 and an offset slip
  // shows up as a wrong number.
  bin.record().text(4, "Act1\\Moor\\sub.ds1").i32(76, 2).u8(80, 9).i32(284, 1).i32(300, 5).i32(304, 6);
  bin.i32(320, 10).i32(324, 11).i32(340, 15).i32(344, 1);
  tree.add_bin("LvlSub", bin.bytes());
  ASSERT_EQ(fixture::run_tree(tree, {"-file", "lvlsub"}).exit_status, 0);
  EXPECT_EQ(tree.output("LvlSub"),
            table({header, {"ls0", "Act1\\Moor\\sub.ds1", "2", "1", "5", "6", "10", "11", "15", "1"}}));
}

TEST(LvlwarpModule, DirectionIsTextOfFourBytes) {
  RunTree tree;
  const std::vector<std::string> header = {"Name", "Id", "SelectX", "Tiles", "Direction"};
  tree.add_template("LvlWarp", table({header}));
  Bin bin(48);
  bin.record().i32(0, 3).i32(4, -80).i32(40, 4).text(44, "l");
  // Four letters fill Direction to the end of the 48-byte record, so no zero byte ends the text.
  bin.record().text(44, "rrrr");
  tree.add_bin("LvlWarp", bin.bytes());
  ASSERT_EQ(fixture::run_tree(tree, {"-file", "lvlwarp"}).exit_status, 0);
  EXPECT_EQ(tree.output("LvlWarp"), table({header, {"lw0", "3", "-80", "4", "l"}, {"lw1", "", "", "", "rrrr"}}));
}

TEST(AutomapModule, SignedSequencesAndTheNotCompiledTypes) {
  RunTree tree;
  const std::vector<std::string> header = {"LevelName", "TileName", "Style", "StartSequence", "EndSequence",
                                           "Type1",     "Cel1",     "Type2", "Cel4"};
  // Only the first template row has Type texts. The second output row has no template row behind
  // it, so its Type cells are empty.
  tree.add_template("automap", table({header, {"", "", "", "", "", "floor", "", "wall", ""}}));
  Bin bin(44);
  // Style is an unsigned byte but both sequences are signed: 0xFF gives 255 in Style and -1 in
  // StartSequence, and 0x80 in EndSequence gives -128.
  bin.record().text(0, "1 Camp").text(16, "fl").u8(24, 0).u8(25, 0xFF).u8(26, 0x7F).u8(27, 9).i32(28, 12);
  bin.i32(40, -1);
  // Both texts fill their fields completely, 16 and 8 bytes, and each must stop where the next
  // field starts.
  bin.record().text(0, std::string(16, 'n')).text(16, std::string(8, 't')).u8(24, 0xFF).u8(26, 0x80);
  tree.add_bin("automap", bin.bytes());
  const auto run = fixture::run_tree(tree, {"-file", "automap"});
  ASSERT_EQ(run.exit_status, 0) << run.console;
  EXPECT_EQ(tree.output("automap"),
            table({header,
                   {"1 Camp", "fl", "", "-1", "127", "floor", "12", "wall", "-1"},
                   {std::string(16, 'n'), std::string(8, 't'), "255", "", "-128", "", "", "", ""}}));
  EXPECT_TRUE(contains(run.console, "Not Used Field: Type1\r\n"));
  EXPECT_TRUE(contains(run.console, "Not Used Field: Type2\r\n"));
}
