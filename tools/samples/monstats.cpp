// Samples of the monster statistics tables: monstats and monstats2, four monster classes each
// (hcIdx and Id 0-3, so the monster keys are ms0-ms3).
#include <cstdint>
#include <string>
#include <vector>

#include "sample_kit.h"

namespace samples {
namespace {

// The order is the one used for the difficulty index d in monstats: 0 for the plain column, 1 for
// (N), 2 for (H). The empty first suffix leaves the plain column name as it is.
const std::vector<std::string> kDifficulty = {"", "(N)", "(H)"};

// Appends at the end, so the order of the calls in the header functions is the order of the
// columns.
void add_names(std::vector<std::string>& header, std::initializer_list<const char*> names) {
  header.insert(header.end(), names.begin(), names.end());
}

// The plain column takes its name as given, while the other two are built from base. The two
// differ where the spelling changes with the suffix: "minHP" and "MinHP" give minHP, MinHP(N),
// MinHP(H).
void add_difficulty(std::vector<std::string>& header, const std::string& normal, const std::string& base) {
  header.push_back(normal);
  header.push_back(base + "(N)");
  header.push_back(base + "(H)");
}

// The common case, with one spelling for all three: "Level" gives Level, Level(N), Level(H).
void add_difficulty(std::vector<std::string>& header, const std::string& name) { add_difficulty(header, name, name); }

// The number goes between prefix and suffix, so ("El", 2, "Type") gives El2Type. Without a suffix,
// ("Skill", 3) gives Skill3.
std::string numbered(const std::string& prefix, int n, const std::string& suffix = "") {
  return prefix + std::to_string(n) + suffix;
}

// The monstats header: "Id", the 253 columns of the record, "*eol".
std::vector<std::string> monstats_header() {
  std::vector<std::string> header = {"Id"};
  add_names(header, {"hcIdx", "BaseId", "NextInClass", "NameStr", "DescStr"});
  add_names(header, {"primeevil", "boss", "BossXfer", "SetBoss", "opendoors", "noRatio", "isMelee", "isSpawn",
                     "killable", "flying", "demon", "hUndead", "lUndead", "inTown", "interact", "npc",
                     "placespawn", "zoo", "genericSpawn", "deathDmg", "petIgnore", "neverCount", "nomultishot",
                     "switchai", "rangedtype", "noAura", "NoShldBlock", "enabled", "inventory"});
  add_names(header, {"Code", "MonSound", "UMonSound", "MonStatsEx", "MonProp", "MonType", "AI", "spawn", "spawnx",
                     "spawny", "spawnmode", "minion1", "minion2", "PartyMin", "PartyMax", "Rarity", "MinGrp",
                     "MaxGrp", "sparsePopulate", "Velocity", "Run", "MissA1", "MissA2", "MissS1", "MissS2",
                     "MissS3", "MissS4", "MissC", "MissSQ", "Align", "TransLvl", "threat"});
  add_difficulty(header, "aidel");
  add_difficulty(header, "aidist");
  // The number is the outer step and the difficulty the inner one: aip1, aip1(N), aip1(H), then
  // aip2. The records follow the same nesting.
  for (int n = 1; n <= 8; ++n) add_difficulty(header, numbered("aip", n));
  // Here the nesting is the other way round: the four classes of one difficulty stand together,
  // TreasureClass1 to TreasureClass4, before TreasureClass1(N). Using add_difficulty instead would
  // put the columns in a different order.
  for (const std::string& difficulty : kDifficulty) {
    for (int n = 1; n <= 4; ++n) header.push_back(numbered("TreasureClass", n, difficulty));
  }
  add_names(header, {"TCQuestId", "TCQuestCP"});
  add_difficulty(header, "Drain");
  add_difficulty(header, "ToBlock");
  add_names(header, {"Crit", "SkillDamage"});
  add_difficulty(header, "Level");
  // The plain columns begin with a small letter and the suffixed ones with a capital, hence the
  // overload with two names.
  add_difficulty(header, "minHP", "MinHP");
  add_difficulty(header, "maxHP", "MaxHP");
  for (const char* name : {"AC", "A1TH", "A2TH", "S1TH", "Exp", "A1MinD", "A1MaxD", "A2MinD", "A2MaxD", "S1MinD",
                           "S1MaxD"}) {
    add_difficulty(header, name);
  }
  // Mode and type have no difficulty variants, so they are plain runs of three. The four value
  // groups after them do, and run El1Pct, El1Pct(N), El1Pct(H), El2Pct and so on.
  for (int n = 1; n <= 3; ++n) header.push_back(numbered("El", n, "Mode"));
  for (int n = 1; n <= 3; ++n) header.push_back(numbered("El", n, "Type"));
  for (const char* value : {"Pct", "MinD", "MaxD", "Dur"}) {
    for (int n = 1; n <= 3; ++n) add_difficulty(header, numbered("El", n, value));
  }
  for (const char* name : {"ResDm", "ResMa", "ResFi", "ResLi", "ResCo", "ResPo", "coldeffect"}) {
    add_difficulty(header, name);
  }
  header.push_back("SendSkills");
  for (int n = 1; n <= 8; ++n) header.push_back(numbered("Skill", n));
  for (int n = 1; n <= 8; ++n) header.push_back(numbered("Sk", n, "mode"));
  for (int n = 1; n <= 8; ++n) header.push_back(numbered("Sk", n, "lvl"));
  add_names(header, {"DamageRegen", "SplEndDeath", "SplGetModeChart", "SplEndGeneric", "SplClientEnd", "*eol"});
  return header;
}

void monstats(const SampleDirs& dirs) {
  // The four names pair by position with the entries of kMonsters and with the record numbers 0 to
  // 3, so a change of order has to be made in both lists.
  dirs.write_template("monstats", rows_named(monstats_header(), {"skeleton1", "zombie1", "fallen1", "quillrat1"}, "0"));

  // Holds what differs between the monsters without following from the record number; the
  // remaining fields are computed from m or are the same for all four. fire_resist is signed
  // because it can start below zero.
  struct Monster {
    const char* code;
    uint16_t base, next;
    uint8_t flags[4];
    uint16_t level, hp, exp;
    int16_t fire_resist;
  };
  const Monster kMonsters[] = {
      {"sk  ", 0, 1, {0x42, 0x18, 0x00, 0x02}, 2, 10, 25, 0},
      {"zm  ", 1, 0, {0x02, 0x90, 0x01, 0x02}, 3, 22, 40, -25},
      {"fa  ", 2, 3, {0x00, 0x20, 0x20, 0x0A}, 1, 4, 12, 10},
      {"sr  ", 3, 0, {0x01, 0x80, 0x00, 0x12}, 4, 8, 30, 50},
  };
  // The field offsets used below count from the start of the current record and have to stay under
  // 424.
  Bin bin(424);
  for (uint16_t m = 0; m < 4; ++m) {
    const Monster& monster = kMonsters[m];
    // The two numbers at 6 and 8 are a consecutive pair for each monster: 0 and 1, 2 and 3, 4 and
    // 5, 6 and 7. Arithmetic on uint16_t is done in int, hence the casts back.
    bin.record().u16(0, m).u16(2, monster.base).u16(4, monster.next).u16(6, static_cast<uint16_t>(m * 2))
        .u16(8, static_cast<uint16_t>(m * 2 + 1));
    // The four flag bytes are copied unchanged to offsets 12 to 15, in array order.
    for (uint32_t byte = 0; byte < 4; ++byte) bin.u8(12 + byte, monster.flags[byte]);
    bin.text(16, monster.code);
    // One reference runs backwards, 3 - m, so that it differs from the record number in all four
    // records; m = 0 gives 3 and m = 3 gives 0.
    bin.u16(20, m).u16(22, static_cast<uint16_t>(3 - m)).u16(24, m).u16(26, m).u16(28, m).u16(30, m);
    // The remainder keeps the reference among the four monsters: the last one points back to 0.
    bin.u16(32, static_cast<uint16_t>((m + 1) % 4)).u8(34, 0xFF).u8(35, 1).u16(36, 1).u16(38, 2).u16(40, 3);
    bin.u8(44, 1).u8(45, 3).u8(46, static_cast<uint8_t>(m + 1)).u8(47, 2).u8(48, 5).u8(50, 6);
    bin.u16(52, 9);
    // Eight 16-bit values from offset 58 to 73, holding 0, 1, 2, 3 and then the same again.
    for (uint32_t slot = 0; slot < 8; ++slot) bin.u16(58 + 2 * slot, static_cast<uint16_t>(slot % 4));
    bin.u8(76, 0).u8(77, 2).u8(78, 3);
    // All fields with a value per difficulty are written here. Their offset is a base plus d for
    // bytes or 2 * d for 16-bit values, so the three values of a field lie side by side.
    for (uint32_t d = 0; d < 3; ++d) {
      bin.u8(79 + d, static_cast<uint8_t>(5 - d)).u8(82 + d, static_cast<uint8_t>(10 + d));
      // Six bytes per parameter, two per difficulty. For p = 2 and d = 1 the offset is 86 + 12 + 2
      // = 100 and the value 21. The last one, p = 7 and d = 2, is at 132, right before the
      // treasure classes.
      for (uint32_t p = 0; p < 8; ++p) bin.u16(86 + 6 * p + 2 * d, static_cast<uint16_t>(p * 10 + d));
      for (uint32_t n = 0; n < 4; ++n) {
        // Eight bytes per difficulty, two per class, matching the column order of the header. The
        // remainder keeps the reference within four consecutive values from kSampleTcOffset: m =
        // 3, n = 2, d = 1 gives 6 % 4 = 2.
        bin.u16(134 + 8 * d + 2 * n, static_cast<uint16_t>(kSampleTcOffset + (m + n + d) % 4));
      }
      bin.u8(160 + d, static_cast<uint8_t>(d * 10)).u8(163 + d, static_cast<uint8_t>(5 + d * 10));
      bin.u16(170 + 2 * d, static_cast<uint16_t>(monster.level + 30 * d));
      bin.u16(176 + 2 * d, static_cast<uint16_t>(monster.hp * (d + 1)));
      // The maximum is the minimum plus 5, so the range stays in order at each difficulty. The
      // zombie, with hp 22, has 22 to 27, 44 to 49 and 66 to 71.
      bin.u16(182 + 2 * d, static_cast<uint16_t>(monster.hp * (d + 1) + 5));
      bin.u16(188 + 2 * d, static_cast<uint16_t>(20 * (d + 1)));
      bin.u16(212 + 2 * d, static_cast<uint16_t>(monster.exp * (d + 1)));
      bin.u16(218 + 2 * d, static_cast<uint16_t>(1 + d)).u16(224 + 2 * d, static_cast<uint16_t>(4 + d));
      bin.u8(260 + d, static_cast<uint8_t>(50 + d));
      bin.u16(270 + 2 * d, static_cast<uint16_t>(2 + d)).u16(288 + 2 * d, static_cast<uint16_t>(6 + d));
      bin.u16(306 + 2 * d, static_cast<uint16_t>(25 * (d + 1)));
      // The sum may be negative and is stored as its 16-bit two's complement. The zombie starts at
      // -25, stored as 0xFFE7, then has 0 and 25. The cast of d keeps the sum signed.
      bin.u16(336 + 2 * d, static_cast<uint16_t>(monster.fire_resist + 25 * static_cast<int16_t>(d)));
      bin.u16(354 + 2 * d, static_cast<uint16_t>(-10));
      // A negative number in a single byte: -20 is stored as 0xEC.
      bin.u8(360 + d, static_cast<uint8_t>(-20));
    }
    bin.u16(166, 5).u16(168, m).u8(254, 4).u8(257, static_cast<uint8_t>(m % 4));
    bin.u32(364, 0);
    // Skill slot 1 uses mode 4 (no sequence); slot 2 the sequence with the monster's index.
    bin.u16(368, m).u16(370, static_cast<uint16_t>((m + 1) % 4));
    // The skill fields are grouped by kind, not by slot: the skills start at 368, the modes at
    // 384, the sequences at 392 and the levels at 408, with room for eight of each. 65535 marks
    // the absent sequence, since 0 is a real sequence number.
    bin.u16(392, 65535).u8(384, 4).u16(394, m).u8(408, 1).u8(409, static_cast<uint8_t>(m + 1));
    bin.u32(416, 3).u8(420, m == 2 ? 1 : 0);
  }
  dirs.write_bin("monstats", bin.bytes());
}

// The monstats2 header: the 125 columns of the record, "EOL".
std::vector<std::string> monstats2_header() {
  // "Id" is itself one of the 125 columns here, unlike in monstats_header, where it stands in
  // front of the counted ones.
  std::vector<std::string> header = {"Id"};
  add_names(header, {"corpseSel", "shiftSel", "noSel", "alSel", "isSel", "noOvly", "noMap", "noGfxHitTest",
                     "noUniqueShift", "Shadow", "critter", "soft", "large", "small", "isAtt", "revive",
                     "unflatDead", "deadCol", "objCol", "inert", "compositeDeath"});
  add_names(header, {"SizeX", "SizeY", "spawnCol", "Height", "OverlayHeight", "pixHeight", "MeleeRng", "BaseW",
                     "HitClass"});
  add_names(header, {"HDv", "TRv", "LGv", "Rav", "Lav", "RHv", "LHv", "SHv", "S1v", "S2v", "S3v", "S4v", "S5v",
                     "S6v", "S7v", "S8v"});
  // In each group of eight the columns run in reverse of the variant columns above: HDv comes
  // first there and HD last here, S1v to S8v become S8 to S1. The order must not be evened out, as
  // a column's place is part of the table's layout.
  add_names(header, {"SH", "LH", "RH", "LA", "RA", "LG", "TR", "HD", "S8", "S7", "S6", "S5", "S4", "S3", "S2", "S1",
                     "TotalPieces"});
  add_names(header, {"mSC", "mBL", "mA2", "mA1", "mGH", "mWL", "mNU", "mDT", "mRN", "mSQ", "mKB", "mDD", "mS4",
                     "mS3", "mS2", "mS1"});
  // The same reversal by eights as with the components: mSC to mDT against dDT to dSC, then mRN to
  // mS1 against dS1 to dRN.
  add_names(header, {"dDT", "dNU", "dWL", "dGH", "dA1", "dA2", "dBL", "dSC", "dS1", "dS2", "dS3", "dS4", "dDD",
                     "dKB", "dSQ", "dRN"});
  add_names(header, {"SCmv", "A2mv", "A1mv", "S4mv", "S3mv", "S2mv", "S1mv", "InfernoLen", "InfernoAnim",
                     "InfernoRollback", "ResurrectMode", "ResurrectSkill", "htTop", "htLeft", "htWidth",
                     "htHeight", "automapCel", "localBlood", "Bleed", "Light", "light-r", "light-g", "light-b",
                     "Utrans", "Utrans(N)", "Utrans(H)", "Heart", "BodyPart", "restore", "EOL"});
  return header;
}

void monstats2(const SampleDirs& dirs) {
  dirs.write_template("monstats2", rows_named(monstats2_header(), {"skeleton1", "zombie1", "fallen1", "quillrat1"}, "0"));

  Bin bin(308);
  for (uint32_t m = 0; m < 4; ++m) {
    // Record 1 has one more bit in byte 5, 0x50 instead of 0x40, so the flags are not alike in all
    // records.
    bin.record().u32(0, m).u8(4, 0x88).u8(5, static_cast<uint8_t>(0x40 | (m == 1 ? 0x10 : 0))).u8(6, 0x08);
    bin.u8(8, 2).u8(9, 2).u8(10, 1).u8(11, static_cast<uint8_t>(3 + m)).u8(13, 80).u8(14, 2);
    bin.text(16, "1hs").u8(20, static_cast<uint8_t>(m + 1));
    // Head, torso and legs with one to three variants (compcode indexes 0-3); the right hand
    // with two.
    for (uint32_t k = 0; k < 3; ++k) {
      // The count runs from 1 to 3. For m = 1 the three components have 3, 1 and 2 variants...
      // counted as 1 + (m + k) % 3 with k = 0, 1, 2.
      const uint8_t variants = static_cast<uint8_t>(1 + (m + k) % 3);
      bin.u8(21 + k, variants);
      // Each component has 12 bytes from offset 38, one per variant, so a count above 12 would run
      // into the next component. For k = 1 with three variants, offsets 50, 51 and 52 receive 1, 2
      // and 3.
      for (uint8_t v = 0; v < variants; ++v) bin.u8(38 + 12 * k + v, static_cast<uint8_t>((v + k) % 4));
    }
    // Component 5 follows the same layout by hand: its count is at 26 and its variants 3 and 1 are
    // at 98 and 99.
    bin.u8(21 + 5, 2).u8(38 + 12 * 5, 3).u8(38 + 12 * 5 + 1, 1);
    // 0x27 sets bits 0, 1, 2 and 5, the components filled above, and 4 is their number. A
    // component added there needs its bit and a higher count here.
    bin.u8(232, 0x27).u32(236, 4);
    bin.u8(240, 0xFF).u8(241, static_cast<uint8_t>(m == 0 ? 0x1F : 0x0F));
    // Modes 0 to 11 get 8 and the last four get 0, one byte each from 244 to 259.
    for (uint32_t mode = 0; mode < 16; ++mode) bin.u8(244 + mode, mode < 12 ? 8 : 0);
    bin.u8(260, 0x30).u8(261, 0x01);
    bin.u8(264, 2).u8(265, 3).u8(266, 1).u8(267, static_cast<uint8_t>(m));
    bin.u16(268, static_cast<uint16_t>(m));
    // Negative positions, stored as 16-bit two's complement: -80 is 0xFFB0 and -16 is 0xFFF0.
    bin.u16(270, static_cast<uint16_t>(-80)).u16(272, static_cast<uint16_t>(-16));
    bin.u16(274, 32).u16(276, 80).u32(280, 100 + m);
    bin.u8(284, 1).u8(285, 1).u8(286, m == 3 ? 1 : 0).u8(287, 255).u8(288, 128).u8(289, 0);
    bin.u8(290, 2).u8(291, 3).u8(292, 4);
    bin.text(296, "hrt").text(300, "bp").u32(304, m == 0 ? 1 : 0);
  }
  dirs.write_bin("monstats2", bin.bytes());
}

}  // namespace

// The functions are in the unnamed namespace, so the registration has to stand in this source
// file, after their definitions.
REGISTER_SAMPLE(monstats, monstats);
REGISTER_SAMPLE(monstats2, monstats2);

}  // namespace samples
