/*
 * The tests cover the missiles table at two levels: the layout of its 420-byte record, and
 * conversions run in process. Phase 1 registers the missile names and prints raw numbers. Phase 5
 * writes the file again with flag bits split into columns and references replaced by keys, so the
 * lists it refers to must be filled first, either by running their module or by hand.
 */
#include <gtest/gtest.h>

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

// The sixteen flag columns share one 16-bit word at offset 4. The list both builds the header and
// drives the check of each bit, so a flag added here is tested too.
const std::vector<std::string> kFlags = {"MissileSkill", "Half2HSrc",  "NoUniqueMod", "NoMultiShot",
                                         "SrcTown",      "Town",       "ReturnFire",  "ApplyMastery",
                                         "SoftHit",      "GetHit",     "ClientSend",  "CanDestroy",
                                         "CanSlow",      "Pierce",     "Explosion",   "LastCollide"};

// Columns that hold a formula offset: phase 1 prints the number, phase 5 looks for the formula's
// text.
const std::vector<std::string> kFormulas = {"SrvCalc1", "CltCalc1",      "SHitCalc1",     "CHitCalc1",
                                            "DmgCalc1", "DmgSymPerCalc", "EDmgSymPerCalc"};

// Only part of the 146 columns, enough for each kind of conversion, plus a comment column that is
// not in the layout.
std::vector<std::string> missiles_header() {
  std::vector<std::string> header = {"Missile", "Id", "SubMissile1", "CltHitSubMissile4", "ExplosionMissile",
                                     "Skill", "SrcDamage", "DamageRate", "ProgOverlay", "EType", "HitSound",
                                     "CelFile", "*param1 desc", "EOL"};
  header.insert(header.end(), kFlags.begin(), kFlags.end());
  header.insert(header.end(), kFormulas.begin(), kFormulas.end());
  return header;
}

}  // namespace

TEST(MissilesLayout, DescriptorCountsAndOffsets) {
  const Layout& layout = missiles_layout();
  EXPECT_EQ(layout.size(), 146U);
  EXPECT_EQ(skill_tests::flag_column_count(layout), 16U);
  // Each entry gives name, offset, type and width in bytes. DamageRate is 4 bytes wide but typed
  // as 16 bits, which is why the 0x00050003 stored in the conversion test prints as 3.
  skill_tests::expect_columns(layout, {
      {"LastCollide", 4, FT_CUSTOM, 2},     {"ExplosionMissile", 22, FT_UINT16, 2},
      {"SubMissile3", 28, FT_UINT16, 2},    {"CltSubMissile1", 30, FT_UINT16, 2},
      {"HitSubMissile1", 36, FT_UINT16, 2}, {"CltHitSubMissile4", 50, FT_UINT16, 2},
      {"Param5", 72, FT_INT32, 4},          {"dParam2", 124, FT_INT32, 4},
      {"SrvCalc1", 128, FT_UINT32, 4},      {"Accel", 158, FT_INT16, 2},
      {"MaxLevDam5", 220, FT_UINT32, 4},    {"EDmgSymPerCalc", 280, FT_UINT32, 4},
      {"ELevLen3", 296, FT_UINT32, 4},      {"CelFile", 312, FT_STRING, 64},
      {"DamageRate", 412, FT_UINT16, 4},    {"AnimSpeed", 417, FT_UINT8, 1},
      {"LocalBlood", 418, FT_UINT8, 1},
  });
  // Bits are counted from the lowest, so 0x8001 sets MissileSkill (bit 15) and LastCollide (bit
  // 0), and 0x0100 sets ApplyMastery (bit 8).
  EXPECT_EQ(layout.find("MissileSkill")->bit, 15);
  EXPECT_EQ(layout.find("ApplyMastery")->bit, 8);
  EXPECT_TRUE(missiles_lookups().missing().empty());
  EXPECT_EQ(missiles_lookups().size(), 29U);
}

TEST(MissilesConversion, FlagsKeysAndLookupsOfBothPhases) {
  RunTree tree;
  // Two skills give the keys sk0 and sk1, so Skill = 1 is the last valid reference and 2 the first
  // invalid one.
  add_blank_table(tree, "skills", {"skill"}, 2);
  // The template has three rows for eight records; the rows beyond it are still written.
  tree.add_template("missiles", blank_table(missiles_header(), 3));
  Bin bin(420);
  bin.record().u16(4, 0x8001).u16(24, 0).u16(50, 7).u16(22, 8).u16(404, 1).u8(301, 0xFF).u32(412, 0x00050003);
  bin.u32(128, 0xFFFFFFFF).u32(132, 0).u32(280, 12).text(312, "arrow");
  bin.record().u16(4, 0x0100).u16(24, 7).u16(50, 8).u16(404, 2).u8(301, 3);
  // Six blank records bring the total to eight, so reference 7 is the last valid missile and 8
  // lies just outside.
  for (int i = 0; i < 6; ++i) bin.record();
  tree.add_bin("missiles", bin.bytes());

  InProcessRun run(tree);
  // The skills phase fills the list that the Skill column needs in phase 5.
  ASSERT_EQ(run.phase("skills", 1), 1);
  ASSERT_EQ(run.phase("missiles", 1), 1);
  const std::string first = tree.output("missiles");
  // Phase 1 leaves the flags empty and prints SrcDamage as an unsigned byte, 255. Phase 5 turns
  // the same byte into -1.
  EXPECT_EQ(cell(first, 0, "MissileSkill"), "");
  EXPECT_EQ(cell(first, 0, "SrcDamage"), "255");
  EXPECT_EQ(cell(first, 0, "SrvCalc1"), "4294967295");
  EXPECT_EQ(cell(first, 0, "EDmgSymPerCalc"), "12");
  EXPECT_EQ(cell(first, 0, "CltHitSubMissile4"), "7");
  EXPECT_EQ(cell(first, 7, "Missile"), "ml7");
  EXPECT_EQ(code_list(List::missiles).count(), 8U);

  ASSERT_EQ(run.phase("missiles", 5), 1);
  const std::string out = tree.output("missiles");
  for (const std::string& flag : kFlags) {
    EXPECT_EQ(cell(out, 0, flag), flag == "MissileSkill" || flag == "LastCollide" ? "1" : "") << flag;
    EXPECT_EQ(cell(out, 1, flag), flag == "ApplyMastery" ? "1" : "") << flag;
  }
  EXPECT_EQ(cell(out, 0, "SubMissile1"), "ml0");
  EXPECT_EQ(cell(out, 0, "CltHitSubMissile4"), "ml7");
  EXPECT_EQ(cell(out, 0, "ExplosionMissile"), "");  // not below the eight missiles
  EXPECT_EQ(cell(out, 1, "SubMissile1"), "ml7");
  EXPECT_EQ(cell(out, 1, "CltHitSubMissile4"), "");
  EXPECT_EQ(cell(out, 0, "Skill"), "sk1");
  EXPECT_EQ(cell(out, 1, "Skill"), "");
  EXPECT_EQ(cell(out, 0, "SrcDamage"), "-1");
  EXPECT_EQ(cell(out, 1, "SrcDamage"), "3");
  EXPECT_EQ(cell(out, 2, "SrcDamage"), "");
  EXPECT_EQ(cell(out, 0, "DamageRate"), "3");
  EXPECT_EQ(cell(out, 0, "CelFile"), "arrow");
  // No misscode formulas are loaded here: 0xFFFFFFFF and offsets of no formula give empty cells.
  for (const std::string& formula : kFormulas) EXPECT_EQ(cell(out, 0, formula), "") << formula;
  for (size_t r = 0; r < 8; ++r) {
    EXPECT_EQ(cell(out, r, "Missile"), "ml" + std::to_string(r));
    EXPECT_EQ(cell(out, r, "EOL"), "0");
  }
  // Phase 5 must not add the names a second time, which would make the count 16.
  EXPECT_EQ(code_list(List::missiles).count(), 8U);
  const std::string log = run.log();
  EXPECT_TRUE(contains(log, "Not Used Field: *param1 desc\r\n"));
  EXPECT_FALSE(contains(log, "Unknown Field"));
}

TEST(MissilesConversion, ListsOfOtherTables) {
  RunTree tree;
  tree.add_template("missiles", blank_table({"Missile", "ProgOverlay", "EType", "TravelSound", "HitSound",
                                             "ProgSound"},
                                            2));
  // EType is compared as a full 32-bit number: 0x10001 finds nothing, though its low half alone
  // would pick ltng. ProgOverlay and ProgSound each get a 2, one past their two-entry lists. Sound
  // fields left at zero name the first sound.
  tree.add_bin("missiles", Bin(420).record().u16(54, 1).u32(228, 1).u16(18, 0).u16(20, 1).u16(52, 2)
                               .record().u16(54, 2).u32(228, 0x10001).bytes());
  InProcessRun run(tree);
  fill_list(List::overlay, {"ov0", "trail"});
  fill_list(List::elemtypes, {"fire", "ltng"});
  fill_list(List::sounds, {"arrowtravel", "arrowhit"});
  ASSERT_EQ(run.phase("missiles", 5), 1);
  EXPECT_EQ(tree.output("missiles"),
            fixture::table({{"Missile", "ProgOverlay", "EType", "TravelSound", "HitSound", "ProgSound"},
                            {"ml0", "trail", "ltng", "arrowtravel", "arrowhit", ""},
                            {"ml1", "", "", "arrowtravel", "arrowtravel", "arrowtravel"}}));
}
