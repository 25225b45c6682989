/*
 * Checks the skills table: its layout, the conversion of flags, ranges and indexes, and the
 * failure of phase 2 when the formula file is absent. The conversion tests write 572-byte records
 * at fixed offsets, run phases by hand and compare cells. Index columns resolve against code lists
 * that are filled either by phase 1 of another module in the same tree or directly with fill_list,
 * and this has to happen before phase 5 of skills. An index at or past the end of its list is
 * expected to give an empty cell.
 */
#include <gtest/gtest.h>

#include <set>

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
using skill_tests::add_blank_table;
using skill_tests::blank_table;
using skill_tests::cell;

namespace {

// The order follows the bits of the word at offset 4, from 31 down to 0. TargetCorpse is the
// eighth name, so its bit is 31 - 7 = 24, as the layout test expects; interrupt and decquant are
// the two ends. Together with the seven flags of the next word this makes the 39 flag columns.
const std::vector<std::string> kWord4Flags = {
    "interrupt",     "leftskill",       "ItemTgtDo",     "AttackNoMana",   "TargetItem",    "TargetAlly",
    "TargetPet",     "TargetCorpse",    "SearchOpenXY",  "SearchEnemyNear", "SearchEnemyXY", "TargetableOnly",
    "UseAttackRate", "durability",      "enhanceable",   "noammo",         "immediate",     "weaponsnd",
    "stsounddelay",  "stsuccessonly",   "repeat",        "InGame",         "Kick",          "InTown",
    "prgstack",      "periodic",        "aura",          "passive",        "finishing",     "progressive",
    "lob",           "decquant"};
// These seven share bits 6 to 0 of the word at offset 8, with warp at bit 6, so value 0x40 sets
// warp alone.
const std::vector<std::string> kWord8Flags = {"warp",    "usemanaondo",       "scroll",        "general",
                                              "ItemCltCheckStart", "ItemCheckStart", "TgtPlaceCheck"};

}  // namespace

TEST(SkillsLayout, DescriptorCountsAndOffsets) {
  const Layout& layout = skills_layout();
  EXPECT_EQ(layout.size(), 238U);
  EXPECT_EQ(skill_tests::flag_column_count(layout), 39U);
  skill_tests::expect_columns(layout, {
      {"decquant", 4, FT_CUSTOM, 4},        {"TgtPlaceCheck", 8, FT_CUSTOM, 4},
      {"seqinput", 22, FT_UINT16, 2},       {"etypeb2", 42, FT_UINT16, 2},
      {"prgcalc3", 64, FT_UINT32, 4},       {"aurastat6", 94, FT_UINT16, 2},
      {"aurastatcalc6", 124, FT_UINT32, 4}, {"passivestat5", 160, FT_UINT16, 2},
      {"passivecalc5", 180, FT_UINT32, 4},  {"pettype", 190, FT_UINT8, 1},
      {"sumskill5", 204, FT_UINT16, 2},     {"sumsk5calc", 224, FT_UINT32, 4},
      {"dosound a", 258, FT_UINT16, 2},     {"cltcalc3", 284, FT_UINT32, 4},
      {"calc4", 324, FT_UINT32, 4},         {"Param8", 356, FT_INT32, 4},
      {"reqskill3", 386, FT_UINT16, 2},     {"lvlmana", 396, FT_INT16, 2},
      {"skilldesc", 404, FT_UINT16, 2},     {"MaxLevDam5", 468, FT_UINT32, 4},
      {"EType", 476, FT_UINT16, 2},         {"EMaxLev5", 524, FT_UINT32, 4},
      {"ELenSymPerCalc", 548, FT_UINT32, 4}, {"aibonus", 562, FT_INT16, 2},
      {"cost add", 568, FT_UINT32, 4},
  });
  // No column name repeats.
  std::set<std::string> names;
  // A set drops repeated names, so its size equals the layout's size just when the names are all
  // different.
  for (const ColumnDescriptor& column : layout.descriptors()) names.insert(column.name);
  EXPECT_EQ(names.size(), layout.size());
  EXPECT_EQ(layout.find("interrupt")->bit, 31);
  EXPECT_EQ(layout.find("TargetCorpse")->bit, 24);
  EXPECT_EQ(layout.find("warp")->bit, 6);
  const LookupColumns& lookups = skills_lookups();
  EXPECT_TRUE(lookups.missing().empty());
  EXPECT_EQ(lookups.formula_count(), 36U);
  // The sum is 112, so 126 of the 238 columns are outside the lookups.
  EXPECT_EQ(lookups.size(), 75U + 1U + 36U);  // index columns, range, formulas
}

TEST(SkillsConversion, FlagsRangeKeysAndSkills) {
  RunTree tree;
  // checkfunc is put in the header although it has no field to fill it; the end of the test
  // expects it in the log as not used.
  std::vector<std::string> header = {"skill", "Id", "range", "reqskill1", "sumskill5", "calc1", "ToHitCalc",
                                     "aitype", "checkfunc"};
  header.insert(header.end(), kWord4Flags.begin(), kWord4Flags.end());
  header.insert(header.end(), kWord8Flags.begin(), kWord8Flags.end());
  tree.add_template("skills", blank_table(header, 2));
  Bin bin(572);
  // Row 0: 0x80000001 sets bits 31 and 0, so interrupt and decquant are on. reqskill1 is 4, the
  // first index past a list of four skills, which tests the upper bound exactly. The calc1 value
  // 0xFFFFFFFF is printed as a number in phase 1 and becomes empty in phase 5.
  bin.record().u32(4, 0x80000001).u8(20, 2).u16(382, 4).u32(312, 0xFFFFFFFF).u32(416, 0).u16(560, 9);
  // Row 1: 0x01000000 is bit 24, TargetCorpse, and 0x40 is warp. reqskill1 is 0, which is a valid
  // index and gives sk0 instead of an empty cell; sumskill5 is 3, the last valid index, and gives
  // sk3.
  bin.record().u32(4, 0x01000000).u32(8, 0x40).u8(20, 0).u16(382, 0).u16(204, 3);
  // Row 2 sets all bits of the second flag word except 0 to 6, and a range of 7, which has no
  // word.
  bin.record().u32(8, 0xFFFFFF80).u8(20, 7);
  bin.record().u8(20, 3).u32(312, 40);
  tree.add_bin("skills", bin.bytes());

  InProcessRun run(tree);
  ASSERT_EQ(run.phase("skills", 1), 1);
  const std::string first = tree.output("skills");
  // Phase 1 leaves flag cells empty even though the bit is set, and prints range and calc1 as raw
  // numbers. The skill keys are already there, numbered by row.
  EXPECT_EQ(cell(first, 0, "interrupt"), "");
  EXPECT_EQ(cell(first, 0, "range"), "2");
  EXPECT_EQ(cell(first, 0, "calc1"), "4294967295");
  EXPECT_EQ(cell(first, 3, "skill"), "sk3");
  EXPECT_EQ(code_list(List::skills).count(), 4U);

  ASSERT_EQ(run.phase("skills", 5), 1);
  const std::string out = tree.output("skills");
  for (const std::string& flag : kWord4Flags) {
    EXPECT_EQ(cell(out, 0, flag), flag == "interrupt" || flag == "decquant" ? "1" : "") << flag;
    EXPECT_EQ(cell(out, 1, flag), flag == "TargetCorpse" ? "1" : "") << flag;
  }
  for (const std::string& flag : kWord8Flags) {
    EXPECT_EQ(cell(out, 1, flag), flag == "warp" ? "1" : "") << flag;
    EXPECT_EQ(cell(out, 2, flag), "") << flag;  // bits 7-31 belong to no column
  }
  // The pairs are row and word, not value and word: rows 0 to 3 hold the range values 2, 0, 7 and
  // 3.
  const std::pair<size_t, std::string_view> ranges[] = {{0, "rng"}, {1, "none"}, {2, ""}, {3, "both"}};
  for (const auto& [r, word] : ranges) EXPECT_EQ(cell(out, r, "range"), word) << r;
  EXPECT_EQ(cell(out, 0, "reqskill1"), "");  // not below the four skills
  EXPECT_EQ(cell(out, 1, "reqskill1"), "sk0");
  EXPECT_EQ(cell(out, 1, "sumskill5"), "sk3");
  // No skillscode formulas are loaded here: 0xFFFFFFFF and offsets of no formula give empty cells.
  EXPECT_EQ(cell(out, 0, "calc1"), "");
  EXPECT_EQ(cell(out, 0, "ToHitCalc"), "");
  EXPECT_EQ(cell(out, 3, "calc1"), "");
  EXPECT_EQ(cell(out, 0, "aitype"), "9");  // printed by its descriptor
  for (size_t r = 0; r < 4; ++r) EXPECT_EQ(cell(out, r, "skill"), "sk" + std::to_string(r));
  // Phase 5 writes the keys again but must not append them to the list a second time, or the count
  // would be eight.
  EXPECT_EQ(code_list(List::skills).count(), 4U);
  const std::string log = run.log();
  EXPECT_TRUE(contains(log, "Not Used Field: checkfunc\r\n"));
  EXPECT_FALSE(contains(log, "Unknown Field"));
}

TEST(SkillsConversion, MissilesStatesAndDescriptionsOfThisGroup) {
  RunTree tree;
  add_blank_table(tree, "missiles", {"Missile"}, 3);
  add_blank_table(tree, "states", {"state"}, 2);
  add_blank_table(tree, "skilldesc", {"skilldesc"}, 2);
  const std::vector<std::string> header = {"skill",      "srvmissile", "cltmissiled", "aurastate", "State3",
                                           "passivestate", "skilldesc"};
  tree.add_template("skills", blank_table(header, 2));
  // Bounds come from the three blank tables: three missiles, two states, two descriptions. In row
  // 0, srvmissile 2 is the last missile, while passivestate 2 is one past the states. In row 1,
  // missile 3, missile 0xFFFF and description 2 are all out of range. The state columns it leaves
  // unset hold 0 and therefore show st0.
  tree.add_bin("skills", Bin(572)
                             .record().u16(70, 2).u16(240, 1).u16(128, 1).u16(558, 0).u16(148, 2).u16(404, 1)
                             .record().u16(70, 3).u16(240, 0xFFFF).u16(404, 2)
                             .bytes());
  InProcessRun run(tree);
  // The first three modules collect their keys in phase 1; without them phase 5 of skills would
  // have no lists to resolve these columns with.
  for (const char* module : {"missiles", "states", "skilldesc", "skills"}) ASSERT_EQ(run.phase(module, 1), 1);
  ASSERT_EQ(run.phase("skills", 5), 1);
  EXPECT_EQ(tree.output("skills"), fixture::table({header,
                                                   {"sk0", "ml2", "ml1", "st1", "st0", "", "sd1"},
                                                   {"sk1", "", "", "st0", "st0", "st0", ""}}));
}

TEST(SkillsConversion, ListsOfOtherTables) {
  RunTree tree;
  const std::vector<std::string> header = {"skill",   "charclass", "anim",     "seqtrans", "monanim",
                                           "summode", "itypea1",   "passiveitype", "srvoverlay", "ItemCastOverlay",
                                           "aurastat1", "passivestat5", "auraevent3", "summon", "pettype",
                                           "dosound b", "ItemCastSound", "EType"};
  tree.add_template("skills", blank_table(header, 1));
  Bin bin(572);
  // Columns mix index 1 with index 0 to show that both resolve, for example charclass 1 to sor and
  // passiveitype 0 to weap. seqtrans is 5, one past the five modes, and must come out empty.
  bin.record().u8(12, 1).u8(16, 4).u8(18, 5).u8(17, 1).u8(191, 2).u16(24, 1).u16(150, 0).u16(78, 1).u16(292, 0);
  bin.u16(84, 1).u16(160, 0).u16(136, 1).u16(188, 1).u8(190, 1).u16(260, 1).u16(290, 0).u16(476, 1);
  tree.add_bin("skills", bin.bytes());
  InProcessRun run(tree);
  fill_list(List::playerclass, {"ama", "sor"});
  // Mode entries: the name in bytes 0-31, the code in bytes 32-51.
  for (List modes : {List::plrmode, List::monmode}) {
    // The generated text fills the start of an entry, then write_part puts a code such as P4 at
    // byte 32. The two differ, so the expected P4, M1 and M2 prove that the cells take the code
    // and not the name.
    fixture::fill_numbered_list(modes, "mode name ", 5);
    for (uint32_t i = 0; i < 5; ++i) {
      code_list(modes).write_part(i, 32, 20, (modes == List::plrmode ? "P" : "M") + std::to_string(i));
    }
  }
  fill_list(List::itemtypes, {"weap", "staf"});
  fill_list(List::overlay, {"ov0", "holyglow"});
  fill_list(List::itemstatcost, {"strength", "energy"});
  fill_list(List::events, {"hitbymissile", "killed"});
  fill_list(List::monstats, {"ms0", "ms1"});
  fill_list(List::pettype, {"pt0", "golem"});
  fill_list(List::sounds, {"so0", "so1"});
  fill_list(List::elemtypes, {"fire", "cold"});
  // Phase 5 runs without phase 1 here, and the expected sk0 shows that it writes the row key by
  // itself.
  ASSERT_EQ(run.phase("skills", 5), 1);
  EXPECT_EQ(tree.output("skills"),
            fixture::table({header,
                            {"sk0", "sor", "P4", "", "M1", "M2", "staf", "weap", "holyglow", "ov0", "energy",
                             "strength", "killed", "ms1", "golem", "so1", "so0", "cold"}}));
}

// The tables with formula columns need their formula file in phase 2.
TEST(SkillTablesPhaseTwo, FailsWithoutTheFormulaFile) {
  const std::pair<std::string_view, std::string_view> tables[] = {
      {"skills", "skill"}, {"skilldesc", "skilldesc"}, {"missiles", "Missile"}};
  for (const auto& [name, key] : tables) {
    // A new tree for each table keeps one table's output and lists out of the next case. Phase 1
    // has to succeed first, so that the 0 from phase 2 can be put down to the formula file.
    RunTree tree;
    add_blank_table(tree, name, {std::string(key)}, 1);
    InProcessRun run(tree);
    ASSERT_EQ(run.phase(name, 1), 1) << name;
    EXPECT_EQ(run.phase(name, 2), 0) << name;  // no <store>.bin
  }
}
