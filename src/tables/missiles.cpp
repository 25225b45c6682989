// missiles: the game's missiles (arrows, bolts, novas, clouds...), one 420-byte record each.
// Provides the "ml" key list: missile N is "ml" + N. Its second conversion shows sub-missiles,
// overlays, element types, sounds and skills by their keys, writes out the 16 flag bits of the
// word at 4 and rebuilds its seven formula columns from the misscode formulas.
#include "base/registry.h"
#include "engine/module_kit.h"
#include "formula/formula_store.h"
#include "lookups/code_list.h"
#include "tables/skill_columns.h"
#include "tables/skill_layouts.h"

// Describes the missile record as columns, marks which of them refer to other lists or to
// formulas, and runs the conversion phase by phase. The layout feeds the lookups, and kMissiles
// ties both together for the two conversions. Phase 1 has to come first, because the keys it
// collects are what phase 5 shows for references between missiles; phase 2 brings in the other
// lists and the formula store. Layout, lookups and declaration are each built once, on first call,
// and then handed out by reference.
const Layout& missiles_layout() {
  static const Layout columns = [] {
    // Each column carries its own offset, so entries need not follow the order of the record:
    // HitSubMissile1 at 36 is added before CltSubMissile1 at 30. In the flag word, a value of
    // 0x8001 sets MissileSkill (bit 15) and LastCollide (bit 0).
    Layout made = {{"Id", 0, FT_UINT32, 4}};
    // Flags: (name, word, bit) over the 16-bit word at 4, bit 0 the least significant.
    add_flag_columns(made,
                     {
                         {"MissileSkill", 4, 15}, {"Half2HSrc", 4, 14},    {"NoUniqueMod", 4, 13},
                         {"NoMultiShot", 4, 12},  {"SrcTown", 4, 11},      {"Town", 4, 10},
                         {"ReturnFire", 4, 9},    {"ApplyMastery", 4, 8},  {"SoftHit", 4, 7},
                         {"GetHit", 4, 6},        {"ClientSend", 4, 5},    {"CanDestroy", 4, 4},
                         {"CanSlow", 4, 3},       {"Pierce", 4, 2},        {"Explosion", 4, 1},
                         {"LastCollide", 4, 0},
                     },
                     2);
    made.add_all({
                          {"pCltDoFunc", 8, FT_UINT16, 2},        {"pCltHitFunc", 10, FT_UINT16, 2},
                          {"pSrvDoFunc", 12, FT_UINT16, 2},       {"pSrvHitFunc", 14, FT_UINT16, 2},
                          {"pSrvDmgFunc", 16, FT_UINT16, 2},      {"TravelSound", 18, FT_UINT16, 2},
                          {"HitSound", 20, FT_UINT16, 2},         {"ExplosionMissile", 22, FT_UINT16, 2},
                      });
    // The numbers after the name are the first and last suffix, the offset of the first column and
    // the step to the next. SubMissile1 to SubMissile3 therefore sit at 24, 26 and 28, and the run
    // ends at 30, where CltSubMissile1 begins.
    add_numbered(made, "SubMissile", 1, 3, 24, 2, FT_UINT16, 2);
    add_numbered(made, "HitSubMissile", 1, 4, 36, 2, FT_UINT16, 2);
    add_numbered(made, "CltSubMissile", 1, 3, 30, 2, FT_UINT16, 2);
    add_numbered(made, "CltHitSubMissile", 1, 4, 44, 2, FT_UINT16, 2);
    made.add_all({{"ProgSound", 52, FT_UINT16, 2}, {"ProgOverlay", 54, FT_UINT16, 2}});
    // These five groups hold 18 signed 4-byte values, 72 bytes from 56 up to 128, where SrvCalc1
    // begins. Widening one group would make it overlap the next.
    add_numbered(made, "Param", 1, 5, 56, 4, FT_INT32, 4);
    add_numbered(made, "sHitPar", 1, 3, 76, 4, FT_INT32, 4);
    add_numbered(made, "CltParam", 1, 5, 88, 4, FT_INT32, 4);
    add_numbered(made, "cHitPar", 1, 3, 108, 4, FT_INT32, 4);
    add_numbered(made, "dParam", 1, 2, 120, 4, FT_INT32, 4);
    // The jump from dParam2 at 124 to 148 leaves room for the five formula offsets at 128 to 144,
    // which are added in the last block. Byte 175, between KnockBack and MinDamage, has no column.
    made.add_all({
                          {"HitClass", 148, FT_UINT16, 2},  {"Range", 150, FT_UINT16, 2},
                          {"LevRange", 152, FT_UINT16, 2},  {"Vel", 154, FT_UINT8, 1},
                          {"VelLev", 155, FT_UINT8, 1},     {"MaxVel", 156, FT_UINT16, 2},
                          {"Accel", 158, FT_INT16, 2},      {"animrate", 160, FT_UINT16, 2},
                          {"xoffset", 162, FT_INT16, 2},    {"yoffset", 164, FT_INT16, 2},
                          {"zoffset", 166, FT_INT16, 2},    {"HitFlags", 168, FT_UINT32, 4},
                          {"ResultFlags", 172, FT_UINT16, 2}, {"KnockBack", 174, FT_UINT8, 1},
                          {"MinDamage", 176, FT_UINT32, 4}, {"MaxDamage", 180, FT_UINT32, 4},
                      });
    add_numbered(made, "MinLevDam", 1, 5, 184, 4, FT_UINT32, 4);
    // MaxLevDam5 lies at 204 + 4 * 4 = 220. The next four bytes, at 224, belong to DmgSymPerCalc,
    // so EType starts at 228.
    add_numbered(made, "MaxLevDam", 1, 5, 204, 4, FT_UINT32, 4);
    made.add_all({{"EType", 228, FT_UINT32, 4}, {"EMin", 232, FT_UINT32, 4}, {"Emax", 236, FT_UINT32, 4}});
    add_numbered(made, "MinELev", 1, 5, 240, 4, FT_UINT32, 4);
    // MaxELev5 lies at 276, and EDmgSymPerCalc takes 280, which is why ELen follows only at 284.
    add_numbered(made, "MaxELev", 1, 5, 260, 4, FT_UINT32, 4);
    made.add_all({{"ELen", 284, FT_UINT32, 4}});
    add_numbered(made, "ELevLen", 1, 3, 288, 4, FT_UINT32, 4);
    made.add_all({
                          {"CltSrcTown", 300, FT_UINT8, 1},   {"SrcDamage", 301, FT_UINT8, 1},
                          {"SrcMissDmg", 302, FT_UINT8, 1},   {"Holy", 303, FT_UINT8, 1},
                          {"Light", 304, FT_UINT8, 1},        {"Flicker", 305, FT_UINT8, 1},
                          {"Red", 306, FT_UINT8, 1},          {"Green", 307, FT_UINT8, 1},
                          {"Blue", 308, FT_UINT8, 1},         {"InitSteps", 309, FT_UINT8, 1},
                          {"Activate", 310, FT_UINT8, 1},     {"LoopAnim", 311, FT_UINT8, 1},
                          {"CelFile", 312, FT_STRING, 64},    {"AnimLen", 376, FT_UINT32, 4},
                          {"RandStart", 380, FT_UINT32, 4},   {"SubLoop", 384, FT_UINT8, 1},
                          {"SubStart", 385, FT_UINT8, 1},     {"SubStop", 386, FT_UINT8, 1},
                          {"CollideType", 387, FT_UINT8, 1},  {"Collision", 388, FT_UINT8, 1},
                          {"ClientCol", 389, FT_UINT8, 1},    {"CollideKill", 390, FT_UINT8, 1},
                          {"CollideFriend", 391, FT_UINT8, 1}, {"NextHit", 392, FT_UINT8, 1},
                          {"NextDelay", 393, FT_UINT8, 1},    {"Size", 394, FT_UINT8, 1},
                          {"ToHit", 395, FT_UINT8, 1},        {"AlwaysExplode", 396, FT_UINT8, 1},
                          {"Trans", 397, FT_UINT8, 1},        {"Qty", 398, FT_UINT16, 2},
                          {"SpecialSetup", 400, FT_UINT32, 4}, {"Skill", 404, FT_UINT16, 2},
                          {"HitShift", 406, FT_UINT16, 2},
                          // A 4-byte field of which the 16-bit value at its start is shown.
                          {"DamageRate", 412, FT_UINT16, 4},
                          {"NumDirections", 416, FT_UINT8, 1}, {"LocalBlood", 418, FT_UINT8, 1},
                          {"AnimSpeed", 417, FT_UINT8, 1},
                          // Formula offsets into misscode.
                          {"SrvCalc1", 128, FT_UINT32, 4},    {"CltCalc1", 132, FT_UINT32, 4},
                          {"SHitCalc1", 136, FT_UINT32, 4},   {"CHitCalc1", 140, FT_UINT32, 4},
                          {"DmgCalc1", 144, FT_UINT32, 4},    {"DmgSymPerCalc", 224, FT_UINT32, 4},
                          {"EDmgSymPerCalc", 280, FT_UINT32, 4},
                      });
    return made;
  }();
  return columns;
}

const LookupColumns& missiles_lookups() {
  static const LookupColumns columns = [] {
    // Calling missiles_layout() here builds the layout if nothing has asked for it yet, so the
    // lookups do not depend on who calls first.
    LookupColumns made(missiles_layout());
    // The suffix ranges repeat those of the layout and have to change together with them. With
    // ExplosionMissile they make 1 + 3 + 4 + 3 + 4 = 15 columns that point back into this table's
    // own list.
    made.codes(List::missiles, joined({{"ExplosionMissile"}, numbered("SubMissile", 1, 3),
                                       numbered("HitSubMissile", 1, 4), numbered("CltSubMissile", 1, 3),
                                       numbered("CltHitSubMissile", 1, 4)}))
        .codes(List::overlay, {"ProgOverlay"})
        .codes(List::elemtypes, {"EType"})
        .codes(List::sounds, {"TravelSound", "HitSound", "ProgSound"})
        .codes(List::skills, {"Skill"})
        .formulas(FormulaStore::misscode, {"SrvCalc1", "CltCalc1", "SHitCalc1", "CHitCalc1", "DmgCalc1",
                                           "DmgSymPerCalc", "EDmgSymPerCalc"})
        .minus_one_byte("SrcDamage");
    return made;
  }();
  return columns;
}

namespace {

// The layout and lookups functions are named without being called, so initialising this constant
// does not build the columns. "Missile" and "EOL" are not in the layout: their text cannot be read
// from a record field. The record size is given separately because the last column, LocalBlood,
// ends at 419, one byte short of it.
const SkillTable kMissiles = {
    .file = "missiles",
    .record_size = 420,
    .list = List::missiles,
    .key_column = "Missile",
    .key_prefix = "ml",
    .eol_column = "EOL",
    .layout = missiles_layout,
    .lookups = missiles_lookups,
    .not_used_columns = {
        "*srv calc 1 desc",        "*param1 desc",           "*param2 desc",           "*param3 desc",
        "*param4 desc",            "*param5 desc",           "*client calc 1 desc",    "*client param1 desc",
        "*client param2 desc",     "*client param3 desc",    "*client param4 desc",    "*client param5 desc",
        "*server hit calc 1 desc", "*server hit param1 desc", "*server hit param2 desc", "*server hit param3 desc",
        "*client hit calc1 desc",  "*client hit param1 desc", "*client hit param2 desc", "*client hit param3 desc",
        "*damage calc 1",          "*damage param1 desc",    "*damage param2 desc",
    },
};

const TableDeclaration& declaration() {
  static const TableDeclaration declared = skill_table_declaration("missiles", kMissiles);
  return declared;
}

// Phases 1 and 5 pass the same kMissiles and declaration, so the keys collected and the references
// resolved rest on one description.
int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: return convert_collecting_keys(dirs, kMissiles, declaration());
    case 2:
      // The table names itself as a dependency because its sub-missile columns need its own
      // complete key list: a record may refer to a missile that comes later in the table.
      for (const char* dependency : {"missiles", "overlay", "elemtypes", "sounds", "skills"}) {
        run_dependency(dependency);
      }
      // Only a result of exactly 1 is passed on as 1; anything else becomes 0.
      return load_formula_store(FormulaStore::misscode, dirs) == 1 ? 1 : 0;
    case 5: return convert_resolving_references(dirs, kMissiles, declaration());
    // A phase without a case, such as 3 or 4, does no work and answers 1.
    default: return 1;
  }
}

}  // namespace

// Registration stands below kMissiles because namespace-scope objects in one source file are
// initialised from top to bottom.
REGISTER_MODULE(missiles, handle);
DECLARE_TABLE(missiles, declaration);
