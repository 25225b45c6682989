// states: the game's states (auras, curses, shapes and the like a unit can be in), one 60-byte
// record each. Provides the "st" key list: state N is "st" + N. Its second conversion shows the
// overlays, stats, sounds, item types, events, skills, missiles and colours by their keys and
// writes out the 40 flag bits, five bytes of eight flags each.
#include "base/registry.h"
#include "engine/module_kit.h"
#include "lookups/code_list.h"
#include "tables/skill_columns.h"
#include "tables/skill_layouts.h"

// Describes the binary state record and converts it twice, in the same arrangement as the skills
// table. The layout places the columns, the lookups say which of them hold positions in other
// tables' key lists, and the handler passes both on through one shared constant. Phase 1 collects
// this table's keys, phase 2 runs the tables whose lists are needed, and phase 5 writes the
// references as keys, so it depends on phase 2.
const Layout& states_layout() {
  static const Layout columns = [] {
    Layout made = {{"id", 0, FT_UINT16, 2}};
    // overlay1 to overlay4 sit at 2, 4, 6 and 8, ending where castoverlay starts. The flags after
    // them are passed with a size of 1, so bits are numbered 0 to 7 within a single byte: 0x82 in
    // byte 16 sets damblue (bit 7) and aura (bit 1).
    add_numbered(made, "overlay", 1, 4, 2, 2, FT_UINT16, 2);
    made.add_all({{"castoverlay", 10, FT_UINT16, 2}, {"removerlay", 12, FT_UINT16, 2},
                       {"pgsvoverlay", 14, FT_UINT16, 2}});
    // Flags: (name, byte, bit), bit 7 being the most significant bit of its byte.
    add_flag_columns(made,
                     {
                         {"damblue", 16, 7},       {"remhit", 16, 6},       {"active", 16, 5},
                         {"pgsv", 16, 4},          {"transform", 16, 3},    {"hide", 16, 2},
                         {"aura", 16, 1},          {"nosend", 16, 0},
                         {"bossstaydeath", 17, 7}, {"monstaydeath", 17, 6}, {"plrstaydeath", 17, 5},
                         {"curable", 17, 4},       {"curse", 17, 3},        {"attred", 17, 2},
                         {"attblue", 17, 1},       {"damred", 17, 0},
                         {"rpblue", 18, 7},        {"rlblue", 18, 6},       {"rcblue", 18, 5},
                         {"rfblue", 18, 4},        {"armblue", 18, 3},      {"blue", 18, 2},
                         {"restrict", 18, 1},      {"disguise", 18, 0},
                         {"shatter", 19, 7},       {"exp", 19, 6},          {"rpred", 19, 5},
                         {"rlred", 19, 4},         {"rcred", 19, 3},        {"rfred", 19, 2},
                         {"armred", 19, 1},        {"stambarblue", 19, 0},
                         {"notondead", 20, 7},     {"meleeonly", 20, 6},    {"bossinv", 20, 5},
                         {"noclear", 20, 4},       {"nooverlays", 20, 3},   {"green", 20, 2},
                         {"udead", 20, 1},         {"life", 20, 0},
                     },
                     1);
    // The flags end with byte 20 and stat starts at 24, so bytes 21 to 23 belong to no column, and
    // neither does byte 37 after light-b. The last column, missile, ends at 58 + 2 = 60, which
    // must stay equal to record_size in kStates.
    made.add_all({
                          {"stat", 24, FT_UINT16, 2}, {"setfunc", 26, FT_UINT16, 2},
                          {"remfunc", 28, FT_UINT16, 2}, {"group", 30, FT_UINT16, 2},
                          {"colorpri", 32, FT_UINT8, 1}, {"colorshift", 33, FT_UINT8, 1},
                          {"light-r", 34, FT_UINT8, 1}, {"light-g", 35, FT_UINT8, 1},
                          {"light-b", 36, FT_UINT8, 1}, {"onsound", 38, FT_UINT16, 2},
                          {"offsound", 40, FT_UINT16, 2}, {"itemtype", 42, FT_UINT16, 2},
                          {"itemtrans", 44, FT_UINT8, 1}, {"gfxtype", 45, FT_UINT8, 1},
                          {"gfxclass", 46, FT_UINT16, 2}, {"cltevent", 48, FT_UINT16, 2},
                          {"clteventfunc", 50, FT_UINT16, 2}, {"cltactivefunc", 52, FT_UINT16, 2},
                          {"srvactivefunc", 54, FT_UINT16, 2}, {"skill", 56, FT_UINT16, 2},
                          {"missile", 58, FT_UINT16, 2},
                      });
    return made;
  }();
  return columns;
}

const LookupColumns& states_lookups() {
  static const LookupColumns columns = [] {
    LookupColumns made(states_layout());
    // Fifteen columns become keys; a skill value of 12, for instance, is shown as "sk12".
    // itemtrans is a one-byte position in the colour list. Columns left out here, such as setfunc
    // and gfxclass, have no key list and stay numbers.
    made.codes(List::overlay, joined({numbered("overlay", 1, 4), {"castoverlay", "removerlay", "pgsvoverlay"}}))
        .codes(List::itemstatcost, {"stat"})
        .codes(List::sounds, {"onsound", "offsound"})
        .codes(List::itemtypes, {"itemtype"})
        .codes(List::colors, {"itemtrans"})
        .codes(List::events, {"cltevent"})
        .codes(List::skills, {"skill"})
        .codes(List::missiles, {"missile"});
    return made;
  }();
  return columns;
}

namespace {

// Unlike the skills table, this one names an end-of-line column. Neither "eol" nor the key column
// "state" is in the layout, so their cells cannot be read from the record.
const SkillTable kStates = {
    .file = "states",
    .record_size = 60,
    .list = List::states,
    .key_column = "state",
    .key_prefix = "st",
    .eol_column = "eol",
    .layout = states_layout,
    .lookups = states_lookups,
    .not_used_columns = {"immed"},
};

const TableDeclaration& declaration() {
  static const TableDeclaration declared = skill_table_declaration("states", kStates);
  return declared;
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: return convert_collecting_keys(dirs, kStates, declaration());
    // One name for each list used in states_lookups; keep the two in step. The skills table names
    // states in its own phase 2, so the two tables refer to each other.
    case 2:
      for (const char* dependency :
           {"overlay", "itemstatcost", "sounds", "itemtypes", "events", "skills", "missiles", "colors"}) {
        run_dependency(dependency);
      }
      // No formula columns here, so there is no store to load and the phase reports success once
      // the tables have been run.
      return 1;
    case 5: return convert_resolving_references(dirs, kStates, declaration());
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(states, handle);
DECLARE_TABLE(states, declaration);
