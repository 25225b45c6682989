// skills: the game's skills, one 572-byte record each. Provides the "sk" key list: skill N is
// "sk" + N. Its second conversion shows more than seventy index columns by the keys of fifteen
// other tables (classes, modes, item types, missiles, overlays, stats, states, events, monsters,
// pet types, skills, sounds, descriptions, element types), spells out the range keyword, writes
// out 39 flag bits of two words and rebuilds its formula columns from the skillscode formulas.
#include "base/registry.h"
#include "engine/module_kit.h"
#include "formula/formula_store.h"
#include "lookups/code_list.h"
#include "lookups/key_table.h"
#include "tables/skill_columns.h"
#include "tables/skill_layouts.h"

// Maps a fixed-size binary skill record to named text columns and drives its two conversions. The
// layout gives the columns their offsets, types and widths, the lookups name the columns whose
// numbers become keys or formula text, and one constant ties both to the table's names for the
// handler. Phase 1 collects the keys, phase 2 runs the tables referred to and loads the formulas,
// and phase 5 converts again with references resolved, so it relies on phase 2 having run. Layout,
// lookups and declaration are built on first use and then shared as constants.
const Layout& skills_layout() {
  static const Layout columns = [] {
    // Entries read name, byte offset, type, width. The 4 passed after the flag list is the size of
    // the word holding them, so bit numbers may run up to 31. For example, 0x40000020 in the word
    // at 4 sets leftskill (bit 30) and aura (bit 5), and 0x11 in the word at 8 sets scroll (bit 4)
    // and TgtPlaceCheck (bit 0).
    Layout made = {{"Id", 0, FT_UINT32, 4}};
    // Flags: (name, word, bit), bit 0 the least significant bit of the 32-bit word.
    add_flag_columns(made,
                     {
                         {"interrupt", 4, 31},       {"leftskill", 4, 30},       {"ItemTgtDo", 4, 29},
                         {"AttackNoMana", 4, 28},    {"TargetItem", 4, 27},      {"TargetAlly", 4, 26},
                         {"TargetPet", 4, 25},       {"TargetCorpse", 4, 24},    {"SearchOpenXY", 4, 23},
                         {"SearchEnemyNear", 4, 22}, {"SearchEnemyXY", 4, 21},   {"TargetableOnly", 4, 20},
                         {"UseAttackRate", 4, 19},   {"durability", 4, 18},      {"enhanceable", 4, 17},
                         {"noammo", 4, 16},          {"immediate", 4, 15},       {"weaponsnd", 4, 14},
                         {"stsounddelay", 4, 13},    {"stsuccessonly", 4, 12},   {"repeat", 4, 11},
                         {"InGame", 4, 10},          {"Kick", 4, 9},             {"InTown", 4, 8},
                         {"prgstack", 4, 7},         {"periodic", 4, 6},         {"aura", 4, 5},
                         {"passive", 4, 4},          {"finishing", 4, 3},        {"progressive", 4, 2},
                         {"lob", 4, 1},              {"decquant", 4, 0},
                         {"warp", 8, 6},             {"usemanaondo", 8, 5},      {"scroll", 8, 4},
                         {"general", 8, 3},          {"ItemCltCheckStart", 8, 2}, {"ItemCheckStart", 8, 1},
                         {"TgtPlaceCheck", 8, 0},
                     },
                     4);
    // Offsets are written out rather than summed from widths, so changing one width does not move
    // the columns after it. Bytes that no column claims stay as gaps: charclass takes only byte 12
    // and anim starts at 16.
    made.add_all({
                          {"charclass", 12, FT_UINT8, 1},  {"anim", 16, FT_UINT8, 1},
                          {"monanim", 17, FT_UINT8, 1},    {"seqtrans", 18, FT_UINT8, 1},
                          {"seqnum", 19, FT_UINT8, 1},     {"range", 20, FT_UINT8, 1},
                          {"SelectProc", 21, FT_UINT8, 1}, {"seqinput", 22, FT_UINT16, 2},
                      });
    // The numbers are the first and last suffix, the offset of the first column, the step between
    // columns and, after the type, the width. Here itypea1 to itypea3 land at 24, 26 and 28, which
    // leaves 30 for itypeb1.
    add_numbered(made, "itypea", 1, 3, 24, 2, FT_UINT16, 2);
    add_numbered(made, "itypeb", 1, 3, 30, 2, FT_UINT16, 2);
    add_numbered(made, "etypea", 1, 2, 36, 2, FT_UINT16, 2);
    add_numbered(made, "etypeb", 1, 2, 40, 2, FT_UINT16, 2);
    made.add_all({{"srvstfunc", 44, FT_UINT16, 2}, {"srvdofunc", 46, FT_UINT16, 2}});
    add_numbered(made, "srvprgfunc", 1, 3, 48, 2, FT_UINT16, 2);
    // srvprgfunc3 ends at 54, but the four-byte columns start at 56, so bytes 54 and 55 belong to
    // no column. prgcalc3 then sits at 64 and ends at 68, where prgdam begins.
    add_numbered(made, "prgcalc", 1, 3, 56, 4, FT_UINT32, 4);
    made.add_all({
                          {"prgdam", 68, FT_UINT16, 2},      {"srvmissile", 70, FT_UINT16, 2},
                          {"srvmissilea", 72, FT_UINT16, 2}, {"srvmissileb", 74, FT_UINT16, 2},
                          {"srvmissilec", 76, FT_UINT16, 2}, {"srvoverlay", 78, FT_UINT16, 2},
                          {"aurafilter", 80, FT_UINT32, 4},
                      });
    add_numbered(made, "aurastat", 1, 6, 84, 2, FT_UINT16, 2);
    made.add_all({{"auralencalc", 96, FT_UINT32, 4}, {"aurarangecalc", 100, FT_UINT32, 4}});
    // Six columns to match the six aurastat columns, but with a step of 4 instead of 2: aurastat6
    // is at 94 and aurastatcalc6 at 124, ending at 128 where aurastate starts.
    add_numbered(made, "aurastatcalc", 1, 6, 104, 4, FT_UINT32, 4);
    made.add_all({{"aurastate", 128, FT_UINT16, 2}, {"auratargetstate", 130, FT_UINT16, 2}});
    add_numbered(made, "auraevent", 1, 3, 132, 2, FT_UINT16, 2);
    add_numbered(made, "auraeventfunc", 1, 3, 138, 2, FT_UINT16, 2);
    made.add_all({
                          {"auratgtevent", 144, FT_UINT16, 2}, {"auratgteventfunc", 146, FT_UINT16, 2},
                          {"passivestate", 148, FT_UINT16, 2}, {"passiveitype", 150, FT_UINT16, 2},
                      });
    add_numbered(made, "passivestat", 1, 5, 152, 2, FT_UINT16, 2);
    add_numbered(made, "passivecalc", 1, 5, 164, 4, FT_UINT32, 4);
    // petmax is four bytes wide because it is a formula column: skills_lookups lists it under the
    // skillscode formulas, so its stored number is not shown as a plain limit.
    made.add_all({
                          {"passiveevent", 184, FT_UINT16, 2}, {"passiveeventfunc", 186, FT_UINT16, 2},
                          {"summon", 188, FT_UINT16, 2},       {"pettype", 190, FT_UINT8, 1},
                          {"summode", 191, FT_UINT8, 1},       {"petmax", 192, FT_UINT32, 4},
                      });
    add_numbered(made, "sumskill", 1, 5, 196, 2, FT_UINT16, 2);
    // The last argument goes after the number, giving sumsk1calc to sumsk5calc at 208 to 224.
    // skills_lookups passes the same suffix to numbered, and the two must agree or the formulas
    // would be tied to names this layout does not have.
    add_numbered(made, "sumsk", 1, 5, 208, 4, FT_UINT32, 4, "calc");
    made.add_all({
                          {"sumumod", 228, FT_UINT16, 2},     {"sumoverlay", 230, FT_UINT16, 2},
                          {"cltmissile", 232, FT_UINT16, 2},  {"cltmissilea", 234, FT_UINT16, 2},
                          {"cltmissileb", 236, FT_UINT16, 2}, {"cltmissilec", 238, FT_UINT16, 2},
                          {"cltmissiled", 240, FT_UINT16, 2}, {"cltstfunc", 242, FT_UINT16, 2},
                          {"cltdofunc", 244, FT_UINT16, 2},
                      });
    add_numbered(made, "cltprgfunc", 1, 3, 246, 2, FT_UINT16, 2);
    made.add_all({
                          {"stsound", 252, FT_UINT16, 2},     {"stsoundclass", 254, FT_UINT16, 2},
                          {"dosound", 256, FT_UINT16, 2},     {"dosound a", 258, FT_UINT16, 2},
                          {"dosound b", 260, FT_UINT16, 2},   {"castoverlay", 262, FT_UINT16, 2},
                          {"tgtoverlay", 264, FT_UINT16, 2},  {"tgtsound", 266, FT_UINT16, 2},
                          {"prgoverlay", 268, FT_UINT16, 2},  {"prgsound", 270, FT_UINT16, 2},
                          {"cltoverlaya", 272, FT_UINT16, 2}, {"cltoverlayb", 274, FT_UINT16, 2},
                      });
    add_numbered(made, "cltcalc", 1, 3, 276, 4, FT_UINT32, 4);
    made.add_all({
                          {"ItemTarget", 288, FT_UINT8, 1},       {"ItemCastSound", 290, FT_UINT16, 2},
                          {"ItemCastOverlay", 292, FT_UINT16, 2}, {"perdelay", 296, FT_UINT32, 4},
                          {"maxlvl", 300, FT_UINT16, 2},          {"ResultFlags", 302, FT_UINT16, 2},
                          {"HitFlags", 304, FT_UINT32, 4},        {"HitClass", 308, FT_UINT32, 4},
                      });
    add_numbered(made, "calc", 1, 4, 312, 4, FT_UINT32, 4);
    // Signed, unlike the calc columns before it, so a stored 0xFFFFFFFF reads as -1 and not
    // 4294967295. lvlmana and aibonus are signed for the same reason, at 16 bits.
    add_numbered(made, "Param", 1, 8, 328, 4, FT_INT32, 4);
    made.add_all({
                          {"weapsel", 360, FT_UINT16, 2},  {"ItemEffect", 362, FT_UINT16, 2},
                          {"ItemCltEffect", 364, FT_UINT16, 2}, {"skpoints", 368, FT_UINT32, 4},
                          {"reqlevel", 372, FT_UINT16, 2}, {"reqstr", 374, FT_UINT16, 2},
                          {"reqdex", 376, FT_UINT16, 2},   {"reqint", 378, FT_UINT16, 2},
                          {"reqvit", 380, FT_UINT16, 2},
                      });
    add_numbered(made, "reqskill", 1, 3, 382, 2, FT_UINT16, 2);
    made.add_all({
                          {"startmana", 388, FT_UINT16, 2}, {"minmana", 390, FT_UINT16, 2},
                          {"manashift", 392, FT_UINT16, 2}, {"mana", 394, FT_UINT16, 2},
                          {"lvlmana", 396, FT_INT16, 2},    {"attackrank", 398, FT_UINT8, 1},
                          {"LineOfSight", 399, FT_UINT8, 1}, {"delay", 400, FT_UINT32, 4},
                          {"skilldesc", 404, FT_UINT16, 2}, {"ToHit", 408, FT_UINT32, 4},
                          {"LevToHit", 412, FT_UINT32, 4},  {"ToHitCalc", 416, FT_UINT32, 4},
                          {"HitShift", 420, FT_UINT8, 1},   {"SrcDam", 421, FT_UINT8, 1},
                          {"MinDam", 424, FT_UINT32, 4},    {"MaxDam", 428, FT_UINT32, 4},
                      });
    add_numbered(made, "MinLevDam", 1, 5, 432, 4, FT_UINT32, 4);
    add_numbered(made, "MaxLevDam", 1, 5, 452, 4, FT_UINT32, 4);
    made.add_all({
                          {"DmgSymPerCalc", 472, FT_UINT32, 4}, {"EType", 476, FT_UINT16, 2},
                          {"EMin", 480, FT_UINT32, 4},          {"EMax", 484, FT_UINT32, 4},
                      });
    add_numbered(made, "EMinLev", 1, 5, 488, 4, FT_UINT32, 4);
    add_numbered(made, "EMaxLev", 1, 5, 508, 4, FT_UINT32, 4);
    made.add_all({{"EDmgSymPerCalc", 528, FT_UINT32, 4}, {"ELen", 532, FT_UINT32, 4}});
    // Only three length steps, against five for EMinLev and EMaxLev. They sit at 536, 540 and 544
    // and end at 548, where ELenSymPerCalc begins.
    add_numbered(made, "ELevLen", 1, 3, 536, 4, FT_UINT32, 4);
    made.add_all({{"ELenSymPerCalc", 548, FT_UINT32, 4}, {"restrict", 552, FT_UINT16, 2}});
    add_numbered(made, "State", 1, 3, 554, 2, FT_UINT16, 2);
    // cost add closes the record: 568 + 4 = 572, the record_size in kSkills. A column added after
    // it would need that size raised too.
    made.add_all({
                          {"aitype", 560, FT_UINT16, 2},      {"aibonus", 562, FT_INT16, 2},
                          {"cost mult", 564, FT_UINT32, 4},   {"cost add", 568, FT_UINT32, 4},
                      });
    return made;
  }();
  return columns;
}

const LookupColumns& skills_lookups() {
  static const LookupColumns columns = [] {
    // The lookups are made from the layout, so calling this first also builds the layout. Column
    // names below must match the layout's spelling exactly, including the spaces in "dosound a"
    // and "dosound b".
    LookupColumns made(skills_layout());
    // Each codes call ties one key list to the columns that hold positions in it, so a sumskill1
    // of 5 is shown as "sk5". The mode columns also pass a start and a width, to take just a part
    // of the mode's entry. The range words go by position, 0 for none up to 3 for both, so their
    // order matters. The 36 formula columns at the end are all four-byte unsigned in the layout.
    made.codes(List::playerclass, {"charclass"})
        .code_parts(List::plrmode, kModeCodeFrom, kModeCodeWidth, {"anim", "seqtrans"})
        .code_parts(List::monmode, kModeCodeFrom, kModeCodeWidth, {"monanim", "summode"})
        .codes(List::itemtypes, joined({numbered("itypea", 1, 3), numbered("itypeb", 1, 3), numbered("etypea", 1, 2),
                                        numbered("etypeb", 1, 2), {"passiveitype"}}))
        .codes(List::missiles, {"srvmissile", "srvmissilea", "srvmissileb", "srvmissilec", "cltmissile",
                                "cltmissilea", "cltmissileb", "cltmissilec", "cltmissiled"})
        .codes(List::overlay, {"srvoverlay", "sumoverlay", "castoverlay", "tgtoverlay", "prgoverlay", "cltoverlaya",
                               "cltoverlayb", "ItemCastOverlay"})
        .codes(List::itemstatcost, joined({numbered("aurastat", 1, 6), numbered("passivestat", 1, 5)}))
        .codes(List::states, joined({{"aurastate", "auratargetstate", "passivestate"}, numbered("State", 1, 3)}))
        .codes(List::events, joined({numbered("auraevent", 1, 3), {"auratgtevent", "passiveevent"}}))
        .codes(List::monstats, {"summon"})
        .codes(List::pettype, {"pettype"})
        .codes(List::skills, joined({numbered("sumskill", 1, 5), numbered("reqskill", 1, 3)}))
        .codes(List::sounds, {"stsound", "stsoundclass", "dosound", "dosound a", "dosound b", "tgtsound", "prgsound",
                              "ItemCastSound"})
        .codes(List::skilldesc, {"skilldesc"})
        .codes(List::elemtypes, {"EType"})
        .keyword("range", {"none", "h2h", "rng", "both"})
        .formulas(FormulaStore::skillscode,
                  joined({numbered("prgcalc", 1, 3), {"auralencalc", "aurarangecalc"}, numbered("aurastatcalc", 1, 6),
                          numbered("passivecalc", 1, 5), {"petmax"}, numbered("sumsk", 1, 5, "calc"),
                          numbered("cltcalc", 1, 3), {"perdelay"}, numbered("calc", 1, 4),
                          {"skpoints", "delay", "ToHitCalc", "DmgSymPerCalc", "EDmgSymPerCalc", "ELenSymPerCalc"}}));
    return made;
  }();
  return columns;
}

namespace {

// Holds the addresses of skills_layout and skills_lookups, not their results, so creating this
// constant builds neither. The key column "skill" has no entry in the layout because its text is
// generated from the record's position. The names under not_used_columns have no layout entry
// either, so no record bytes stand behind them.
const SkillTable kSkills = {
    .file = "skills",
    .record_size = 572,
    .list = List::skills,
    .key_column = "skill",
    .key_prefix = "sk",
    .eol_column = {},
    .layout = skills_layout,
    .lookups = skills_lookups,
    .not_used_columns = {
        "checkfunc",     "nocostinstate", "*cltcalc1 desc", "*cltcalc2 desc", "*cltcalc3 desc",
        "*calc1 desc",   "*calc2 desc",   "*calc3 desc",    "*calc4 desc",
        "*Param1 Description", "*Param2 Description", "*Param3 Description", "*Param4 Description",
        "*Param5 Description", "*Param6 Description", "*Param7 Description", "*Param8 Description",
    },
};

const TableDeclaration& declaration() {
  // Built from kSkills on the first call, then the same object serves both conversions and the
  // table's registration below.
  static const TableDeclaration declared = skill_table_declaration("skills", kSkills);
  return declared;
}

// Returns 1 for success and 0 for failure. Phases without work here fall to the default and report
// success.
int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: return convert_collecting_keys(dirs, kSkills, declaration());
    case 2:
      // These fifteen names match the fifteen lists used in skills_lookups, so a new list there
      // needs its table added here. The table names itself because sumskill and reqskill refer to
      // other skills.
      for (const char* dependency : {"playerclass", "skilldesc", "plrmode", "monmode", "itemtypes", "missiles",
                                     "overlay", "itemstatcost", "states", "events", "monstats", "pettype", "skills",
                                     "sounds", "elemtypes"}) {
        run_dependency(dependency);
      }
      // Loads the store that the formulas entry in skills_lookups draws on in phase 5. Only a
      // result of exactly 1 counts as success; anything else makes the phase return 0.
      return load_formula_store(FormulaStore::skillscode, dirs) == 1 ? 1 : 0;
    case 5: return convert_resolving_references(dirs, kSkills, declaration());
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(skills, handle);
DECLARE_TABLE(skills, declaration);
