/*
 * The tests build a template and two binary tables in a temporary tree, run the levels module on
 * them, and compare the text it writes column by column. Each 544-byte record of levels.bin is
 * joined with a 156-byte record of leveldefs.bin into one of 700 bytes, and the joined file is
 * what gets converted. Most tests go through run_tree and judge exit status, console and output.
 * Those that need a hand-filled list or one phase at a time use InProcessRun instead.
 */
#include <gtest/gtest.h>

#include "base/files.h"
#include "lookups/code_list.h"
#include "support/in_process.h"
#include "tables/world_headers.h"
#include "tables/world_test_kit.h"

using fixture::Bin;
using fixture::contains;
using fixture::RunTree;
using world_test::column;
using world_test::records;
namespace fs = std::filesystem;

namespace {

using Cells = std::vector<std::pair<std::string, std::string>>;

// levels.txt with the full header and one row per entry.
std::string levels_template(const std::vector<Cells>& rows) {
  const std::vector<std::string> header = world_headers::levels();
  std::vector<std::vector<std::string>> lines = {header};
  for (const Cells& cells : rows) {
    // Each row starts as empty cells across the full header width, so columns an entry doesn't
    // name stay blank. at() throws on an index outside the row instead of writing past it.
    std::vector<std::string> line(header.size());
    for (const auto& [name, text] : cells) line.at(world_headers::column_of(header, name)) = text;
    lines.push_back(line);
  }
  return fixture::table(lines);
}

// The Name text differs from the generated lv0, lv1 and so on, so a cell copied from the template
// would show up. The camt1 to camt3 and Beta texts are the opposite case: they have to survive the
// conversion.
std::vector<Cells> named_rows(size_t n) {
  std::vector<Cells> rows;
  for (size_t r = 0; r < n; ++r) {
    rows.push_back({{"Name", "Level " + std::to_string(r)}, {"camt1", "1"}, {"camt2", "2"}, {"camt3", "3"},
                    {"Beta", "b"}});
  }
  return rows;
}

// levels.bin and leveldefs.bin with n records each (heads as given, or n).
void add_level_bins(const RunTree& tree, const Bin& levels, const Bin& defs) {
  // The two counts come from separate Bins, so a caller can make the files disagree on purpose.
  tree.add_bin("levels", levels.bytes());
  tree.add_bin("leveldefs", defs.bytes());
}

}  // namespace

TEST(LevelsModule, ThreeLevelsGetTheirNamesAndTheJoinedFile) {
  RunTree tree;
  tree.add_template("levels", levels_template(named_rows(3)));
  Bin levels(544);
  // Ids start at 1 because a zero in a plain number column is printed as an empty cell.
  for (uint16_t r = 0; r < 3; ++r) levels.record().u16(0, static_cast<uint16_t>(r + 1));
  add_level_bins(tree, levels, records(156, 3));
  const auto run = fixture::run_tree(tree, {"-file", "levels"});
  EXPECT_EQ(run.exit_status, 0) << run.console;

  // The joined file is made in the run's scratch folder, never in the bin folder.
  EXPECT_FALSE(fs::exists(tree.bin_dir / "temp_levels.bin"));
  const std::string out = tree.output("levels");
  EXPECT_EQ(column(out, "Name"), (std::vector<std::string>{"lv0", "lv1", "lv2"}));
  EXPECT_EQ(column(out, "Id"), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(column(out, "camt2"), (std::vector<std::string>{"2", "2", "2"}));
  EXPECT_EQ(column(out, "Beta"), (std::vector<std::string>{"b", "b", "b"}));
  // These four columns keep the template's text and are reported as unused. With the 180 compiled
  // columns and Name they make up the 185 header cells.
  for (const char* name : {"camt1", "camt2", "camt3", "Beta"}) {
    EXPECT_TRUE(contains(run.console, std::string("Not Used Field: ") + name + "\r\n")) << name;
  }
  // Every one of the 180 compiled columns (and Name) is known.
  EXPECT_EQ(world_headers::levels().size(), 185U);
  EXPECT_FALSE(contains(run.console, "Unknown Field")) << run.console;
}

TEST(LevelsModule, FieldsOfBothFilesLandInTheirColumns) {
  RunTree tree;
  tree.add_template("levels", levels_template(named_rows(1)));
  Bin levels(544);
  levels.record().u8(3, 2).u32(28, 300).u8(45, 9).u16(220, 7).u16(222, 99).u8(228, 0xFF).u8(244, 4);
  // The 39 letters fill offsets 325 to 363 and the X at 364 takes the place of a closing zero, so
  // EntryFile must stop by length. LevelName loses its trailing spaces.
  levels.text(245, "Ashen Moor  ").text(325, std::string(39, 'e')).u8(364, 'X').u32(540, 6);
  // Portal reads only the low half of 0x0001FFFF, as a signed 16-bit number, which gives -1; all
  // 32 bits would give 131071.
  Bin defs(156);
  // Offsets below are those of the joined record minus 544.
  defs.record().i32(0, 9).i32(32, -5).i32(76, 1).u32(140, 0x0001FFFF).u32(144, 5).u8(148, 1).i32(152, -3);
  add_level_bins(tree, levels, defs);
  const auto run = fixture::run_tree(tree, {"-file", "levels"});
  ASSERT_EQ(run.exit_status, 0) << run.console;
  const std::string out = tree.output("levels");
  const std::string full_entry(39, 'e');
  const std::pair<const char*, std::string> expected[] = {
      {"Act", "2"},          {"MonDen", "300"},    {"MonUMax(H)", "9"},  {"camt4", "7"},
      {"cpct4", ""},         {"Waypoint", "255"},  {"ObjPrb7", "4"},     {"LevelName", "Ashen Moor"},
      {"EntryFile", full_entry}, {"SoundEnv", "6"},    {"QuestFlag", "9"},
      {"SizeY(H)", "-5"},    {"Vis1", "1"},        {"Portal", "-1"},     {"Position", "5"},
      {"SaveMonsters", "1"}, {"LOSDraw", "-3"},    {"Name", "lv0"},
  };
  for (const auto& [name, cell] : expected) {
    EXPECT_EQ(column(out, name), std::vector<std::string>{cell}) << name;
  }
}

TEST(LevelsModule, MonsterColumnsGiveMonsterKeys) {
  RunTree tree;
  tree.add_template("levels", levels_template(named_rows(1)));
  Bin levels(544);
  // The monster columns are 16 bits wide and 25 to a family: mon1 is at 54, so mon25 is at 54 + 24
  // * 2 = 102 and nmon1 follows at 104. The 4 for nmon25 is one past the last of the four list
  // entries, and 0xFFFF is far past it, so both cells come out empty.
  levels.record().u16(54, 0).u16(56, 3).u16(102, 2).u16(104, 1).u16(152, 4).u16(158, 0xFFFF).u16(204, 2);
  levels.u16(210, 1).u16(212, 3).u16(50, 2);
  add_level_bins(tree, levels, records(156, 1));

  fixture::InProcessRun run(tree);
  fixture::fill_list(List::monstats, {"ms0", "ms1", "ms2", "ms3"});
  const int result = run.phase("levels", 5);
  ASSERT_EQ(result, 1) << run.log();

  const std::string out = tree.output("levels");
  const std::pair<const char*, const char*> expected[] = {
      {"mon1", "ms0"}, {"mon2", "ms3"},  {"mon3", "ms0"},  {"mon25", "ms2"}, {"nmon1", "ms1"},
      {"nmon25", ""},  {"umon3", ""},    {"umon4", "ms0"}, {"cmon1", "ms2"}, {"cmon4", "ms1"},
      // A zero is entry 0, not an empty cell. Other columns are numbers.
      {"cpct1", "3"},  {"NumMon", "2"},
  };
  for (const auto& [name, cell] : expected) EXPECT_EQ(column(out, name), std::vector<std::string>{cell}) << name;
}

TEST(LevelsModule, AMissingLevelDefsFileFailsTheModule) {
  RunTree tree;
  tree.add_template("levels", levels_template(named_rows(1)));
  tree.add_bin("levels", records(544, 1).bytes());
  const auto run = fixture::run_tree(tree, {"-file", "levels"});
  EXPECT_NE(run.exit_status, 0);
  EXPECT_TRUE(contains(run.console, "failed to read bin\r\n")) << run.console;
  EXPECT_TRUE(contains(run.console, "Failed list:\r\nlevels\r\n")) << run.console;
  // A module that fails in its first phase is not taken on to the next one.
  EXPECT_FALSE(contains(run.console, "phase 2")) << run.console;
  EXPECT_FALSE(fs::exists(tree.output_dir / "levels.txt"));
  EXPECT_FALSE(fs::exists(tree.bin_dir / "temp_levels.bin"));
}

TEST(LevelsModule, TheLevelDefsCountDecidesHowManyRowsAreConverted) {
  {
    // Three counted in leveldefs.bin, two joined: the third record is missing.
    RunTree tree;
    tree.add_template("levels", levels_template(named_rows(3)));
    // Index 2 is counted but absent, so reading it fails, yet the two rows before it still reach
    // the output.
    add_level_bins(tree, records(544, 2), records(156, 3));
    const auto run = fixture::run_tree(tree, {"-file", "levels"});
    EXPECT_TRUE(contains(run.console, "read bin file line 2 fail\r\n")) << run.console;
    EXPECT_EQ(column(tree.output("levels"), "Name"), (std::vector<std::string>{"lv0", "lv1"}));
  }
  {
    // Two counted in leveldefs.bin, three joined: the surplus record is not converted.
    RunTree tree;
    tree.add_template("levels", levels_template(named_rows(3)));
    add_level_bins(tree, records(544, 3), records(156, 2));
    const auto run = fixture::run_tree(tree, {"-file", "levels"});
    EXPECT_EQ(run.exit_status, 0) << run.console;
    EXPECT_EQ(column(tree.output("levels"), "Name"), (std::vector<std::string>{"lv0", "lv1"}));
  }
}

TEST(LevelsModule, EveryPhaseJoinsAgainAndOnlyPhaseFiveConverts) {
  RunTree tree;
  tree.add_template("levels", levels_template(named_rows(1)));
  add_level_bins(tree, records(544, 1), records(156, 1));
  fixture::InProcessRun run(tree);
  for (int phase = 1; phase <= 4; ++phase) {
    if (phase == 2) continue;  // runs monstats, which other tests cover
    // A different record count for each phase makes a leftover joined file visible by its size.
    // The size is a 4-byte count plus 700 bytes per levels.bin record: 704 in phase 1, 2104 in
    // phase 3.
    tree.add_bin("levels", records(544, static_cast<uint32_t>(phase)).bytes());
    EXPECT_EQ(run.phase("levels", phase), 1);
    EXPECT_EQ(fixture::read_file(files::scratch_folder() / "temp_levels.bin").size(), 4 + 700U * phase) << phase;
  }
  EXPECT_FALSE(fs::exists(tree.output_dir / "levels.txt"));
  // With one source gone, phase 3 has to fail even though an earlier phase already made a joined
  // file, which shows that the sources are read again.
  fs::remove(tree.bin_dir / "leveldefs.bin");
  EXPECT_EQ(run.phase("levels", 3), 0);
}
