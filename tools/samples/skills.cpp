// Samples of the skill tables: states, missiles, skills and skilldesc. Every reference points at
// index 0..3 of the table it names, string indexes lie in 0..19, 10000..10004 and 20000..20004,
// and formula offsets are 0 or 0xFFFFFFFF (none).
#include "sample_kit.h"

namespace samples {
namespace {

using Header = std::vector<std::string>;

// Names go on at the end, so the order of the add calls in a writer is the column order of its
// template.
void add(Header& header, std::initializer_list<const char*> names) {
  for (const char* name : names) header.emplace_back(name);
}

// prefix + n + suffix for n from first to last.
void add_numbered(Header& header, const std::string& prefix, int first, int last, const std::string& suffix = "") {
  // Both ends are included: "Param" from 1 to 5 gives Param1 to Param5, side by side. A first
  // above last adds nothing.
  for (int n = first; n <= last; ++n) header.push_back(prefix + std::to_string(n) + suffix);
}

// For n from 1 to last, one name per pattern, with "#" in the pattern standing for n.
void add_per_number(Header& header, int last, std::initializer_list<std::string_view> patterns) {
  // The number is the outer loop, so the patterns interleave: with last = 6, "aurastat#" and
  // "aurastatcalc#" give aurastat1, aurastatcalc1, aurastat2, aurastatcalc2 and so on. Calling
  // add_numbered once per name would group the columns by name instead.
  for (int n = 1; n <= last; ++n) {
    for (const std::string_view pattern : patterns) {
      std::string name(pattern);
      const size_t mark = name.find('#');
      // Only the first "#" is replaced, and it may stand anywhere: "sumsk#calc" becomes
      // sumsk1calc. A pattern without one would be added unchanged for each n, giving columns of
      // the same name.
      if (mark != std::string::npos) name.replace(mark, 1, std::to_string(n));
      header.push_back(name);
    }
  }
}

// The template: the header, then one row per name with the name in the first column.
std::string template_text(const Header& header, std::initializer_list<const char*> names) {
  std::vector<std::vector<std::string>> rows = {header};
  for (const char* name : names) {
    // The row is as wide as the header, with empty cells; row[0] needs a header of at least one
    // column.
    std::vector<std::string> row(header.size());
    row[0] = name;
    // Row order matters: scaling pairs record j with the (j + 1)-th row that doesn't start with
    // "Expansion", so the names must stand in the order of the records the writer makes.
    rows.push_back(row);
  }
  return table(rows);
}

// Zero can't mean "none", because it is the offset of the first formula in a stream. Scaling
// leaves the original stream at the front of the grown file, so offset 0 still finds the same
// formula there.
constexpr uint32_t kNoFormula = 0xFFFFFFFF;

// Makes four 60-byte records to go with the four template rows. Values are computed from the
// record number i, mostly so that records differ while indexes stay within 0..3.
void states(const SampleDirs& dirs) {
  Header header = {"state", "id", "group", "remhit", "nosend", "transform", "aura", "curable", "curse",
                   "active", "immed", "restrict", "disguise", "blue", "attblue", "damblue", "armblue",
                   "rfblue", "rlblue", "rcblue", "stambarblue", "rpblue", "attred", "damred", "armred",
                   "rfred", "rlred", "rcred", "rpred", "exp", "plrstaydeath", "monstaydeath",
                   "bossstaydeath", "hide", "shatter", "udead", "life", "green", "pgsv", "nooverlays",
                   "noclear", "bossinv", "meleeonly", "notondead", "overlay1", "overlay2", "overlay3",
                   "overlay4", "pgsvoverlay", "castoverlay", "removerlay", "stat", "setfunc", "remfunc",
                   "missile", "skill", "itemtype", "itemtrans", "colorpri", "colorshift", "light-r",
                   "light-g", "light-b", "onsound", "offsound", "gfxtype", "gfxclass", "cltevent",
                   "clteventfunc", "cltactivefunc", "srvactivefunc", "eol"};
  // The template and the .bin must be written under the same base name: scale_samples finds
  // states.txt by cutting the extension off states.bin, and leaves a .bin without a template
  // unscaled.
  dirs.write_template("states", template_text(header, {"freeze", "poison", "resistfire", "amplifydamage"}));
  Bin bin(60);
  for (uint32_t i = 0; i < 4; ++i) {
    // The record's own number. Scaling copies these bytes as they are, so repeated records still
    // hold 0..3 here and not their new position.
    bin.record().u16(0, static_cast<uint16_t>(i));
    // Seven 16-bit indexes, wrapped to 0..3. Halving the offset makes neighbours differ: record 0
    // holds 1, 2, 3, 0, 1, 2, 3.
    for (uint32_t offset = 2; offset <= 14; offset += 2) bin.u16(offset, static_cast<uint16_t>((i + offset / 2) % 4));
    // The first byte is 0x81, 0x40, 0x20, 0x10 over the four records: two bits in record 0 and a
    // single, different one in each of the others. The second alternates between 0x10 and 0x20.
    bin.u8(16, static_cast<uint8_t>(0x81 >> i)).u8(17, static_cast<uint8_t>(0x10 << (i % 2)));
    bin.u8(18, i == 2 ? 0x10 : 0).u8(19, i == 3 ? 0x02 : 0).u8(20, i == 0 ? 0x40 : 0);
    bin.u16(24, static_cast<uint16_t>(i)).u16(26, static_cast<uint16_t>(i * 3)).u16(28, static_cast<uint16_t>(i * 2));
    bin.u16(30, static_cast<uint16_t>(i % 2)).u8(32, static_cast<uint8_t>(i + 1)).u8(33, static_cast<uint8_t>(i));
    // Chosen to stay inside a byte: 0, 40, 80, 120 rising at offset 34 and 255, 215, 175, 135
    // falling at offset 36.
    bin.u8(34, static_cast<uint8_t>(40 * i)).u8(35, 128).u8(36, static_cast<uint8_t>(255 - 40 * i));
    bin.u16(38, static_cast<uint16_t>(i)).u16(40, static_cast<uint16_t>(3 - i)).u16(42, static_cast<uint16_t>(i));
    bin.u8(44, static_cast<uint8_t>(i)).u8(45, static_cast<uint8_t>(i % 2)).u16(46, static_cast<uint16_t>(i));
    bin.u16(48, static_cast<uint16_t>(i)).u16(50, static_cast<uint16_t>(i + 1)).u16(52, static_cast<uint16_t>(i * 5));
    // The last field starts at 58 and is two bytes wide, so it ends exactly at the record size of
    // 60.
    bin.u16(54, static_cast<uint16_t>(i * 7)).u16(56, static_cast<uint16_t>(3 - i)).u16(58, static_cast<uint16_t>(i));
  }
  dirs.write_bin("states", bin.bytes());
}

// Builds the long header from single names and numbered runs, then four 420-byte records. The
// header order doesn't set the record layout: the offsets below are given by hand, so a change to
// one doesn't move the other.
void missiles(const SampleDirs& dirs) {
  Header header = {"Missile", "Id", "pCltDoFunc", "pCltHitFunc", "pSrvDoFunc", "pSrvHitFunc", "pSrvDmgFunc",
                   "SrvCalc1", "*srv calc 1 desc"};
  add_numbered(header, "Param", 1, 5);
  add(header, {"CltCalc1"});
  add_numbered(header, "CltParam", 1, 5);
  add(header, {"SHitCalc1"});
  add_numbered(header, "sHitPar", 1, 3);
  add(header, {"CHitCalc1"});
  add_numbered(header, "cHitPar", 1, 3);
  add(header, {"DmgCalc1", "*damage calc 1"});
  add_numbered(header, "dParam", 1, 2);
  add(header, {"TravelSound", "HitSound", "ExplosionMissile"});
  add_numbered(header, "SubMissile", 1, 3);
  add_numbered(header, "CltSubMissile", 1, 3);
  add_numbered(header, "HitSubMissile", 1, 4);
  add_numbered(header, "CltHitSubMissile", 1, 4);
  add(header, {"ProgSound", "ProgOverlay", "Vel", "MaxVel", "VelLev", "Accel", "Range", "LevRange", "Light",
               "Flicker", "Red", "Green", "Blue", "InitSteps", "Activate", "LoopAnim", "CelFile", "animrate",
               "AnimLen", "AnimSpeed", "RandStart", "SubLoop", "SubStart", "SubStop", "CollideType",
               "CollideKill", "CollideFriend", "LastCollide", "Collision", "ClientCol", "ClientSend",
               "NextHit", "NextDelay", "xoffset", "yoffset", "zoffset", "Size", "SrcTown", "CltSrcTown",
               "CanDestroy", "ToHit", "AlwaysExplode", "Explosion", "Town", "NoUniqueMod", "NoMultiShot",
               "Holy", "CanSlow", "ReturnFire", "GetHit", "SoftHit", "KnockBack", "Trans", "Pierce",
               "MissileSkill", "Skill", "ResultFlags", "HitFlags", "HitShift", "ApplyMastery", "SrcDamage",
               "Half2HSrc", "SrcMissDmg", "MinDamage"});
  add_numbered(header, "MinLevDam", 1, 5);
  add(header, {"MaxDamage"});
  add_numbered(header, "MaxLevDam", 1, 5);
  add(header, {"DmgSymPerCalc", "EType", "EMin"});
  add_numbered(header, "MinELev", 1, 5);
  add(header, {"Emax"});
  add_numbered(header, "MaxELev", 1, 5);
  add(header, {"EDmgSymPerCalc", "ELen"});
  add_numbered(header, "ELevLen", 1, 3);
  add(header, {"HitClass", "NumDirections", "LocalBlood", "DamageRate", "Qty", "SpecialSetup", "EOL"});
  dirs.write_template("missiles", template_text(header, {"arrow", "firebolt", "icebolt", "poisoncloud"}));
  // One entry per record, indexed by i below. A further record needs a name in the template, an
  // entry here and a higher loop bound, or the read would run past the array.
  static const char* const kCels[] = {"Arrow", "FireBolt", "IceBolt", "PoisonCloud"};
  Bin bin(420);
  for (uint32_t i = 0; i < 4; ++i) {
    const auto n16 = static_cast<uint16_t>(i);
    // The shift binds tighter than the conditional, so the values at offset 4 are 0x8001, 0x0200,
    // 0x0400 and 0x0800.
    bin.record().u32(0, i).u16(4, static_cast<uint16_t>(i == 0 ? 0x8001 : 0x0100 << i));
    for (uint32_t offset = 8; offset <= 16; offset += 2) bin.u16(offset, static_cast<uint16_t>(i + offset));
    bin.u16(18, n16).u16(20, static_cast<uint16_t>(3 - i)).u16(22, static_cast<uint16_t>((i + 1) % 4));
    // Offsets rise by 2, so modulo 4 a record alternates between two values: 0, 2, 0, 2 in record
    // 0 and 1, 3, 1, 3 in record 1.
    for (uint32_t offset = 24; offset <= 50; offset += 2) bin.u16(offset, static_cast<uint16_t>((i + offset) % 4));
    bin.u16(52, n16).u16(54, n16);
    // The product is made signed before 5 is taken off, so record 0 gets -5 without unsigned
    // wraparound; the others get 5, 15 and 25.
    for (uint32_t offset = 56; offset <= 124; offset += 4) bin.i32(offset, static_cast<int32_t>(i * 10) - 5);
    // Even records point at the formula at offset 0 and odd ones have none, so both cases occur in
    // each of these fields. 224 and 280 are listed here because the loops below stop just short of
    // them, at 220 and 276.
    for (uint32_t offset : {128U, 132U, 136U, 140U, 144U, 224U, 280U}) bin.u32(offset, i % 2 == 0 ? 0 : kNoFormula);
    bin.u16(148, n16).u16(150, static_cast<uint16_t>(100 + i)).u16(152, 5).u8(154, 20).u8(155, 1).u16(156, 40);
    // Negative values are stored as 16-bit two's complement: -2 becomes 0xFFFE and -4 becomes
    // 0xFFFC.
    bin.u16(158, static_cast<uint16_t>(-2)).u16(160, 1024).u16(162, 0).u16(164, static_cast<uint16_t>(-4));
    bin.u16(166, 8).u32(168, 0x10 * i).u16(172, 1).u8(174, static_cast<uint8_t>(i));
    bin.u32(176, 2 + i).u32(180, 6 + i);
    // Steps of 4 taken modulo 7 keep neighbouring fields distinct: record 0 holds 2, 6, 3, 0, 4,
    // 1, 5 and then starts again at offset 212.
    for (uint32_t offset = 184; offset <= 220; offset += 4) bin.u32(offset, i + offset % 7);
    bin.u32(228, i).u32(232, 3 * i).u32(236, 5 * i);
    for (uint32_t offset = 240; offset <= 276; offset += 4) bin.u32(offset, i * 2);
    bin.u32(284, 25).u32(288, 5).u32(292, 3).u32(296, 1);
    bin.u8(300, 1).u8(301, i == 0 ? 0xFF : static_cast<uint8_t>(i * 32)).u8(302, 64);
    for (uint32_t offset = 303; offset <= 311; ++offset) bin.u8(offset, static_cast<uint8_t>(i + offset % 3));
    // The text has the 64 bytes from 312 up to the next field at 376.
    bin.text(312, kCels[i]).u32(376, 8 + i).u32(380, 0);
    // Fourteen single bytes in 0..2. Modulo 3, record 3 holds the same values as record 0.
    for (uint32_t offset = 384; offset <= 397; ++offset) bin.u8(offset, static_cast<uint8_t>((i + offset) % 3));
    bin.u16(398, n16).u32(400, i).u16(404, n16).u16(406, 8).u32(412, 128).u8(416, 16).u8(417, 15).u8(418, 1);
  }
  dirs.write_bin("missiles", bin.bytes());
}

// Same scheme as missiles, with 572-byte records. The formula fields vary by group, so that which
// record has a formula differs from one group to the next.
void skills(const SampleDirs& dirs) {
  Header header = {"skill", "Id", "charclass", "skilldesc", "srvstfunc", "srvdofunc", "prgstack"};
  add_numbered(header, "srvprgfunc", 1, 3);
  add_numbered(header, "prgcalc", 1, 3);
  add(header, {"prgdam", "srvmissile", "decquant", "lob", "progressive", "finishing", "passive", "aura",
               "periodic", "srvmissilea", "srvmissileb", "srvmissilec", "srvoverlay", "aurafilter",
               "aurastate", "auratargetstate", "auralencalc", "aurarangecalc"});
  // Paired columns must alternate here, hence add_per_number; the plain runs further down, such as
  // reqskill1 to reqskill3, use add_numbered.
  add_per_number(header, 6, {"aurastat#", "aurastatcalc#"});
  add_per_number(header, 3, {"auraevent#", "auraeventfunc#"});
  add(header, {"auratgtevent", "auratgteventfunc", "passivestate", "passiveitype"});
  add_per_number(header, 5, {"passivestat#", "passivecalc#"});
  add(header, {"passiveevent", "passiveeventfunc", "summon", "pettype", "petmax", "summode"});
  add_per_number(header, 5, {"sumskill#", "sumsk#calc"});
  add(header, {"sumumod", "sumoverlay", "stsuccessonly", "stsound", "stsoundclass", "stsounddelay", "weaponsnd",
               "dosound", "dosound a", "dosound b", "tgtoverlay", "tgtsound", "prgoverlay", "prgsound",
               "castoverlay", "cltoverlaya", "cltoverlayb", "cltstfunc", "cltdofunc"});
  add_numbered(header, "cltprgfunc", 1, 3);
  add(header, {"cltmissile", "cltmissilea", "cltmissileb", "cltmissilec", "cltmissiled"});
  add_per_number(header, 3, {"cltcalc#", "*cltcalc# desc"});
  add(header, {"warp", "immediate", "enhanceable", "attackrank", "noammo", "range", "weapsel"});
  add_numbered(header, "itypea", 1, 3);
  add_numbered(header, "etypea", 1, 2);
  add_numbered(header, "itypeb", 1, 3);
  add_numbered(header, "etypeb", 1, 2);
  add(header, {"anim", "seqtrans", "monanim", "seqnum", "seqinput", "durability", "UseAttackRate", "LineOfSight",
               "TargetableOnly", "SearchEnemyXY", "SearchEnemyNear", "SearchOpenXY", "SelectProc", "TargetCorpse",
               "TargetPet", "TargetAlly", "TargetItem", "AttackNoMana", "TgtPlaceCheck", "ItemEffect",
               "ItemCltEffect", "ItemTgtDo", "ItemTarget", "ItemCheckStart", "ItemCltCheckStart",
               "ItemCastSound", "ItemCastOverlay", "skpoints", "reqlevel", "maxlvl", "reqstr", "reqdex",
               "reqint", "reqvit"});
  add_numbered(header, "reqskill", 1, 3);
  add(header, {"restrict", "State1", "State2", "State3", "delay", "leftskill", "repeat", "checkfunc",
               "nocostinstate", "usemanaondo", "startmana", "minmana", "manashift", "mana", "lvlmana",
               "interrupt", "InTown", "perdelay", "general", "scroll"});
  add_per_number(header, 4, {"calc#", "*calc# desc"});
  add_per_number(header, 8, {"Param#", "*Param# Description"});
  add(header, {"InGame", "ToHit", "LevToHit", "ToHitCalc", "ResultFlags", "HitFlags", "HitClass", "Kick",
               "HitShift", "SrcDam", "MinDam"});
  add_numbered(header, "MinLevDam", 1, 5);
  add(header, {"MaxDam"});
  add_numbered(header, "MaxLevDam", 1, 5);
  add(header, {"DmgSymPerCalc", "EType", "EMin"});
  add_numbered(header, "EMinLev", 1, 5);
  add(header, {"EMax"});
  add_numbered(header, "EMaxLev", 1, 5);
  add(header, {"EDmgSymPerCalc", "ELen"});
  add_numbered(header, "ELevLen", 1, 3);
  add(header, {"ELenSymPerCalc", "aitype", "aibonus", "cost mult", "cost add"});
  dirs.write_template("skills", template_text(header, {"Attack", "Kick", "Fire Bolt", "Ice Bolt"}));
  Bin bin(572);
  for (uint32_t i = 0; i < 4; ++i) {
    const auto n16 = static_cast<uint16_t>(i);
    const auto n8 = static_cast<uint8_t>(i);
    // Offset 4 holds 0x80000001 in record 0, then 0x00800000, 0x00400000 and 0x00200000. Offset 8
    // holds a single bit: 8, 16, 32, 64.
    bin.record().u32(0, i).u32(4, i == 0 ? 0x80000001 : 0x01000000U >> i).u32(8, 1U << (i + 3));
    bin.u8(12, n8).u8(16, n8).u8(17, static_cast<uint8_t>(3 - i)).u8(18, n8).u8(19, n8).u8(20, n8).u8(21, 1);
    for (uint32_t offset = 22; offset <= 52; offset += 2) bin.u16(offset, static_cast<uint16_t>((i + offset) % 4));
    for (uint32_t offset = 56; offset <= 64; offset += 4) bin.u32(offset, i % 2 == 0 ? 0 : kNoFormula);
    for (uint32_t offset = 68; offset <= 94; offset += 2) bin.u16(offset, static_cast<uint16_t>((i + offset) % 4));
    // Must come after the loop above, which also puts 16-bit values at 80 and 82; this 32-bit
    // value takes the place of both.
    bin.u32(80, 0x100 * i);
    // Only record 1 has formulas in this group. The group at 164 has them in record 2, the field
    // at 192 in record 3 and the group at 276 in record 0.
    for (uint32_t offset = 96; offset <= 124; offset += 4) bin.u32(offset, i == 1 ? 0 : kNoFormula);
    for (uint32_t offset = 128; offset <= 160; offset += 2) bin.u16(offset, static_cast<uint16_t>((i + offset) % 4));
    for (uint32_t offset = 164; offset <= 180; offset += 4) bin.u32(offset, i == 2 ? 0 : kNoFormula);
    bin.u16(184, n16).u16(186, 3).u16(188, n16).u8(190, n8).u8(191, n8).u32(192, i == 3 ? 0 : kNoFormula);
    for (uint32_t offset = 196; offset <= 204; offset += 2) bin.u16(offset, static_cast<uint16_t>((i + offset) % 4));
    for (uint32_t offset = 208; offset <= 224; offset += 4) bin.u32(offset, kNoFormula);
    for (uint32_t offset = 228; offset <= 274; offset += 2) bin.u16(offset, static_cast<uint16_t>((i + offset) % 4));
    for (uint32_t offset = 276; offset <= 284; offset += 4) bin.u32(offset, i == 0 ? 0 : kNoFormula);
    bin.u8(288, n8).u16(290, n16).u16(292, n16).u32(296, kNoFormula).u16(300, 20).u16(302, 1).u32(304, 4 * i);
    bin.u32(308, 32);
    // The first of the four fields has a formula in each record; the other three have none.
    for (uint32_t offset = 312; offset <= 324; offset += 4) bin.u32(offset, offset == 312 ? 0 : kNoFormula);
    // Depends on the offset alone, so the four records agree: 1, 5, 0, 4, -1, 3, -2, 2. The cast
    // before the subtraction keeps the arithmetic signed.
    for (uint32_t offset = 328; offset <= 356; offset += 4) bin.i32(offset, static_cast<int32_t>(offset % 9) - 3);
    bin.u16(360, n16).u16(362, 1).u16(364, 2).u32(368, i == 0 ? kNoFormula : 0);
    bin.u16(372, static_cast<uint16_t>(1 + 6 * i)).u16(374, 10).u16(376, 15).u16(378, 20).u16(380, 25);
    // Each record after the first holds the index just below its own (record 3 holds 2), so the
    // values form a chain without a loop. Record 0 and the two fields that follow hold 0xFFFF.
    bin.u16(382, static_cast<uint16_t>(i == 0 ? 0xFFFF : i - 1)).u16(384, 0xFFFF).u16(386, 0xFFFF);
    bin.u16(388, 0).u16(390, 1).u16(392, 8).u16(394, 64).u16(396, static_cast<uint16_t>(-2)).u8(398, 5).u8(399, 1);
    bin.u32(400, kNoFormula).u16(404, n16).u32(408, 15).u32(412, 5).u32(416, kNoFormula).u8(420, 8).u8(421, 128);
    bin.u32(424, 1 + i).u32(428, 3 + i);
    // Gives 3, 2, 1, 5, 4 twice over, the same in each record; starting from 1 keeps the values
    // above zero.
    for (uint32_t offset = 432; offset <= 468; offset += 4) bin.u32(offset, 1 + offset % 5);
    bin.u32(472, kNoFormula).u16(476, n16).u32(480, 2).u32(484, 4);
    for (uint32_t offset = 488; offset <= 524; offset += 4) bin.u32(offset, 2 + offset % 3);
    bin.u32(528, kNoFormula).u32(532, 50).u32(536, 10).u32(540, 5).u32(544, 2).u32(548, kNoFormula);
    // The -1 at 562 is stored as the same bits as the 0xFFFF at 556 and 558.
    bin.u16(552, 0).u16(554, n16).u16(556, 0xFFFF).u16(558, 0xFFFF).u16(560, 1).u16(562, static_cast<uint16_t>(-1));
    bin.u32(564, 256).u32(568, 0);
  }
  dirs.write_bin("skills", bin.bytes());
}

// The header names its lines group by group, while the 288-byte record keeps each kind of value in
// an array of its own, so the loops below compute offsets from a slot number.
void skilldesc(const SampleDirs& dirs) {
  Header header = {"skilldesc", "SkillPage", "SkillRow", "SkillColumn", "ListRow", "ListPool", "IconCel",
                   "str name", "str short", "str long", "str alt", "str mana", "descdam", "ddam calc1",
                   "ddam calc2"};
  add_per_number(header, 3, {"p#dmelem", "p#dmmin", "p#dmmax"});
  add(header, {"descatt", "descmissile1", "descmissile2", "descmissile3"});
  // These three calls make 6 + 4 + 7 = 17 groups of five columns, the 17 slots of the line loop
  // below. Changing a count here means changing that loop and the array offsets too.
  add_per_number(header, 6, {"descline#", "desctexta#", "desctextb#", "desccalca#", "desccalcb#"});
  add_per_number(header, 4, {"dsc2line#", "dsc2texta#", "dsc2textb#", "dsc2calca#", "dsc2calcb#"});
  add_per_number(header, 7, {"dsc3line#", "dsc3texta#", "dsc3textb#", "dsc3calca#", "dsc3calcb#"});
  add(header, {"eol"});
  dirs.write_template("skilldesc", template_text(header, {"attack", "kick", "fire bolt", "ice bolt"}));
  Bin bin(288);
  for (uint32_t i = 0; i < 4; ++i) {
    bin.record().u8(2, static_cast<uint8_t>(i % 3 + 1)).u8(3, static_cast<uint8_t>(i + 1)).u8(4, 2);
    bin.u8(5, i == 0 ? 0xFF : static_cast<uint8_t>(i)).u8(6, 1).u8(7, static_cast<uint8_t>(2 * i));
    // Indexes are taken from each of the three string ranges: 10..13, 10000..10003 and, on the
    // next line, 20000..20003.
    bin.u16(8, static_cast<uint16_t>(i)).u16(10, static_cast<uint16_t>(10 + i)).u16(12, static_cast<uint16_t>(10000 + i));
    bin.u16(14, static_cast<uint16_t>(20000 + i)).u16(16, 0xFFFF).u16(18, static_cast<uint16_t>(i)).u16(20, 1);
    bin.u32(24, 0).u32(28, kNoFormula);
    for (uint32_t n = 0; n < 3; ++n) {
      // Record i has its formula in slot i: record 1 holds 0xFFFFFFFF, 0, 0xFFFFFFFF. Record 3
      // matches no slot and has none.
      bin.u8(32 + n, static_cast<uint8_t>((i + n) % 4)).u32(36 + 4 * n, i == n ? 0 : kNoFormula);
      bin.u32(48 + 4 * n, kNoFormula).u16(60 + 2 * n, static_cast<uint16_t>((i + n) % 4));
    }
    // Five arrays of 17 entries: bytes from 66, 16-bit values from 84 and 118, 32-bit values from
    // 152 and 220. Each must end before the next starts; the last ends at 220 + 4 * 17 = 288, the
    // record size.
    for (uint32_t line = 0; line < 17; ++line) {
      bin.u8(66 + line, static_cast<uint8_t>(line < 2 ? 1 + line + i : 0));
      // The first two slots are filled and the rest hold 0xFFFF. Record 3 gets 4 * 3 + 0 = 12 and
      // 13, still within 0..19.
      bin.u16(84 + 2 * line, static_cast<uint16_t>(line < 2 ? 4 * i + line : 0xFFFF));
      bin.u16(118 + 2 * line, static_cast<uint16_t>(line == 0 ? 20004 - i : 0xFFFF));
      bin.u32(152 + 4 * line, line == 0 ? 0 : kNoFormula).u32(220 + 4 * line, kNoFormula);
    }
  }
  dirs.write_bin("skilldesc", bin.bytes());
}

}  // namespace

// Each line defines a static whose initializer stores the writer in the registry, so nothing has
// to call these functions by name. The first argument becomes both the registry key and part of a
// variable name, so it must be a valid identifier; a key used twice would keep only the later
// writer.
REGISTER_SAMPLE(states, states);
REGISTER_SAMPLE(missiles, missiles);
REGISTER_SAMPLE(skills, skills);
// The order of these lines has no effect: the registry is a map, so writers run by name, here
// missiles, skilldesc, skills, states. None of them reads what another wrote.
REGISTER_SAMPLE(skilldesc, skilldesc);

}  // namespace samples
