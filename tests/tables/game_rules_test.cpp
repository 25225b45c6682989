// The game-rule tables end to end: arena, difficultylevels, experience, gamble, itemratio.
#include <gtest/gtest.h>

#include "support/fixture.h"

using fixture::Bin;
using fixture::RunTree;
using fixture::table;
namespace fs = std::filesystem;

namespace {

// Runs one module on the tree and checks that its inputs are unchanged.
fixture::RunResult run_module(const RunTree& tree, const char* module) {
  // The snapshot has to be taken before the run, because the comparison afterwards is what shows
  // that the module left its own inputs alone.
  const auto before = tree.inputs();
  fixture::RunResult run = fixture::run_tree(tree, {"-file", module});
  // A changed input is recorded as a failure without ending the helper, so the caller still gets
  // the run result to check.
  EXPECT_EQ(tree.inputs(), before);
  return run;
}

}  // namespace

// A filled template name stays with the row at its position. An empty name, or a record past the
// template's rows, gets "ae" plus the zero-based position, so three records over two template rows
// give Duel, ae1 and ae2.
TEST(Arena, EmptyNamesGetGeneratedKeys) {
  RunTree tree;
  tree.add_template("arena", table({{"Arena", "Suicide", "PlayerKill", "PlayerKillPercent", "MonsterKill",
                                     "PlayerDeath", "PlayerDeathPercent", "MonsterDeath", "*note"},
                                    {"Duel", "", "", "", "", "", "", "", "keep"},
                                    {"", "", "", "", "", "", "", "", "row 2"}}));
  Bin bin(28);
  // The 28 bytes are seven signed 32-bit fields. A zero comes out as an empty cell, so the
  // PlayerDeath of 0 at offset 16 is blank, while -10 and -1 keep their signs.
  bin.record().i32(0, -10).i32(4, 50).i32(8, 10).i32(12, 1).i32(16, 0).i32(20, 10).i32(24, -1);
  bin.record().i32(12, 2);
  bin.record().i32(24, 7);
  tree.add_bin("arena", bin.bytes());
  const auto run = run_module(tree, "arena");
  EXPECT_EQ(run.exit_status, 0);
  // An unknown column is only a warning: the exit status stays 0 and its template cells are
  // carried into the output.
  EXPECT_NE(run.console.find("Unknown Field: *note\r\n"), std::string::npos);
  EXPECT_EQ(tree.output("arena"), table({{"Arena", "Suicide", "PlayerKill", "PlayerKillPercent", "MonsterKill",
                                          "PlayerDeath", "PlayerDeathPercent", "MonsterDeath", "*note"},
                                         {"Duel", "-10", "50", "10", "1", "", "10", "-1", "keep"},
                                         {"ae1", "", "", "", "2", "", "", "", "row 2"},
                                         {"ae2", "", "", "", "", "", "", "7", ""}}));
}

// The fourth record has no template row to take a name from and becomes dl3. The same run also
// brings cubemod and cubetype unchanged from the template folder to the output folder.
TEST(DifficultyLevels, NamesFromTheTemplateAndCopiedCubeTables) {
  RunTree tree;
  tree.add_template("DifficultyLevels", table({{"Name", "ResistPenalty", "GambleUltra", "DeathExpPenalty"},
                                               {"Normal", "", "", ""},
                                               {"Nightmare", "", "", ""},
                                               {"Hell", "", "", ""}}));
  Bin bin(88);
  // For i = 2 this stores -80, 20 and 4294967295, the last printed unsigned. Record 0 stores zeros
  // in the first two fields, which become empty cells.
  for (int i = 0; i < 4; ++i) bin.record().i32(0, -40 * i).u32(84, 10U * static_cast<uint32_t>(i)).u32(4, 0xFFFFFFFF);
  tree.add_bin("DifficultyLevels", bin.bytes());
  const std::string cubemod = table({{"cube modifier type", "code"}, {"sockets", "sock"}});
  tree.add_template("cubemod", cubemod);
  tree.add_template("cubetype", table({{"cube item type"}, {"any"}}));
  fs::create_directory(tree.output_dir);
  // An older file already lies in the output folder, so the later comparison holds only if the
  // copy overwrites it.
  fixture::write_file(tree.output_dir / "cubemod.txt", "old");
  const auto run = run_module(tree, "difficultylevels");
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(tree.output("DifficultyLevels"), table({{"Name", "ResistPenalty", "GambleUltra", "DeathExpPenalty"},
                                                    {"Normal", "", "", "4294967295"},
                                                    {"Nightmare", "-40", "10", "4294967295"},
                                                    {"Hell", "-80", "20", "4294967295"},
                                                    {"dl3", "-120", "30", "4294967295"}}));
  EXPECT_EQ(tree.output("cubemod"), cubemod);
  EXPECT_EQ(tree.output("cubetype"), table({{"cube item type"}, {"any"}}));
}

// The copies depend neither on the conversion nor on each other: cubemod.txt is absent and its
// failure is logged, yet cubetype still arrives although there is no bin to convert.
TEST(DifficultyLevels, CopiesEvenWhenTheBinIsMissing) {
  RunTree tree;
  tree.add_template("DifficultyLevels", table({{"Name"}}));
  tree.add_template("cubetype", "t\r\n");
  const auto run = run_module(tree, "difficultylevels");
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(run.console.find("copy " + fixture::program_path(tree.template_dir, "cubemod.txt") + " fail\r\n"),
            std::string::npos);
  EXPECT_NE(run.console.find("open bin file fail\r\n"), std::string::npos);
  EXPECT_EQ(tree.output("cubetype"), "t\r\n");
}

// Unlike the arena name, a filled Function cell is not kept: ir plus the record's position
// replaces both template texts.
TEST(ItemRatio, FunctionIsAlwaysGenerated) {
  RunTree tree;
  tree.add_template("itemratio", table({{"Function", "Version", "Uber", "Class Specific", "Unique"},
                                        {"Item Ratio", "", "", "", ""},
                                        {"Other", "", "", "", ""}}));
  Bin bin(68);
  // The narrow fields print unsigned: the byte 0xFF at 67 gives 255, and 0xFFFF at 64 in the next
  // record gives 65535.
  bin.record().u32(0, 400).u16(64, 1).u8(66, 0).u8(67, 0xFF);
  bin.record().u16(64, 0xFFFF).u8(66, 1);
  tree.add_bin("itemratio", bin.bytes());
  EXPECT_EQ(run_module(tree, "itemratio").exit_status, 0);
  EXPECT_EQ(tree.output("itemratio"), table({{"Function", "Version", "Uber", "Class Specific", "Unique"},
                                             {"ir0", "1", "", "255", "400"},
                                             {"ir1", "65535", "1", "", ""}}));
}

TEST(Gamble, NameRepeatsTheWholeCode) {
  RunTree tree;
  tree.add_template("gamble", table({{"name", "code"}, {"Ring", ""}}));
  Bin bin(12);
  // Twelve characters fill the record and leave no room for a terminating zero, so reading must
  // stop at the field's width. The text "0" in the next record stays, unlike a numeric zero.
  bin.record().text(0, "abcdefghijkl");
  bin.record().text(0, "0");
  tree.add_bin("gamble", bin.bytes());
  EXPECT_EQ(run_module(tree, "gamble").exit_status, 0);
  EXPECT_EQ(tree.output("gamble"), table({{"name", "code"}, {"abcdefghijkl", "abcdefghijkl"}, {"0", "0"}}));
}

// After the MaxLvl row, Level is the record's position minus one: record 1 gives 0 and record 2
// gives 1. That 0 is written out, while a zero in Amazon or Druid leaves the cell empty.
TEST(Experience, LevelsCountFromTheSecondRecord) {
  RunTree tree;
  tree.add_template("Experience", table({{"Level", "Amazon", "ExpRatio", "Druid"},
                                         {"MaxLvl", "", "", ""},
                                         {"x", "", "", ""}}));
  Bin bin(32);
  bin.record().u32(0, 99).u32(28, 10).u32(20, 99);
  bin.record().u32(28, 1024);
  bin.record().u32(0, 500).u32(28, 1024).u32(20, 500);
  tree.add_bin("Experience", bin.bytes());
  EXPECT_EQ(run_module(tree, "experience").exit_status, 0);
  EXPECT_EQ(tree.output("Experience"), table({{"Level", "Amazon", "ExpRatio", "Druid"},
                                              {"MaxLvl", "99", "10", "99"},
                                              {"0", "", "1024", ""},
                                              {"1", "500", "1024", "500"}}));
}
