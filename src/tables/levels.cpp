// levels: the level definitions. Each level is kept in two parallel files, levels.bin (544
// bytes a level) and leveldefs.bin (156 bytes); every phase joins them into temp_levels.bin in
// the run's scratch folder (see level_join.h), and phase 5 converts the joined 700-byte records. The monster columns
// (mon1-mon25 normal, nmon1-nmon25 nightmare and hell, umon1-umon25 unique packs, cmon1-cmon4
// critters) hold monstats rows and are written as monster keys. "Name" gets "lv" + position.
#include "base/registry.h"
#include "engine/conversion.h"
#include "engine/module_kit.h"
#include "lookups/declaration.h"
#include "tables/lookup_columns.h"
#include "tables/level_join.h"

namespace {

// A family of monster columns: the header prefix, its first field and its size.
struct MonsterFamily {
  std::string_view prefix;
  uint32_t offset;
  uint32_t count;
};
constexpr MonsterFamily kMonsterFamilies[] = {
    {"mon", 54, 25}, {"nmon", 104, 25}, {"umon", 154, 25}, {"cmon", 204, 4}};

const Layout& layout() {
  static const Layout columns = [] {
    Layout l = {
        {"Id", 0, FT_UINT16, 2},        {"Pal", 2, FT_UINT8, 1},       {"Act", 3, FT_UINT8, 1},
        {"Teleport", 4, FT_UINT8, 1},   {"Rain", 5, FT_UINT8, 1},      {"Mud", 6, FT_UINT8, 1},
        {"NoPer", 7, FT_UINT8, 1},      {"IsInside", 8, FT_UINT8, 1},  {"DrawEdges", 9, FT_UINT8, 1},
        {"WarpDist", 12, FT_UINT32, 4},
        {"MonLvl1", 16, FT_UINT16, 2},  {"MonLvl2", 18, FT_UINT16, 2}, {"MonLvl3", 20, FT_UINT16, 2},
        {"MonLvl1Ex", 22, FT_UINT16, 2}, {"MonLvl2Ex", 24, FT_UINT16, 2}, {"MonLvl3Ex", 26, FT_UINT16, 2},
    };
    add_difficulty_columns(l, "MonDen", 28, FT_UINT32, 4);
    add_difficulty_columns(l, "MonUMin", 40, FT_UINT8, 1);
    add_difficulty_columns(l, "MonUMax", 43, FT_UINT8, 1);
    for (const Column& c : {Column{"MonWndr", 46, FT_UINT8, 1}, Column{"MonSpcWalk", 47, FT_UINT8, 1},
                            Column{"Quest", 48, FT_UINT8, 1}, Column{"rangedspawn", 49, FT_UINT8, 1},
                            Column{"NumMon", 50, FT_UINT16, 2}}) {
      l.add(c);
    }
    for (const MonsterFamily& family : kMonsterFamilies) {
      add_numbered(l, family.prefix, 1, family.count, family.offset, 2, FT_UINT16, 2);
    }
    add_numbered(l, "cpct", 1, 4, 212, 2, FT_UINT16, 2);
    // The field after cpct4 is named camt4 (the template's camt1-camt3 have no field).
    l.add("camt4", 220, FT_UINT16, 2);
    l.add("Waypoint", 228, FT_UINT8, 1);
    add_numbered(l, "ObjGrp", 0, 7, 229, 1, FT_UINT8, 1);
    add_numbered(l, "ObjPrb", 0, 7, 237, 1, FT_UINT8, 1);
    for (const Column& c : {Column{"LevelName", 245, FT_STRING, 40}, Column{"LevelWarp", 285, FT_STRING, 40},
                            Column{"EntryFile", 325, FT_STRING, 39}, Column{"Themes", 528, FT_UINT32, 4},
                            Column{"FloorFilter", 532, FT_UINT32, 4}, Column{"BlankScreen", 536, FT_UINT32, 4},
                            Column{"SoundEnv", 540, FT_UINT32, 4},
                            // From here on the fields come from leveldefs.bin.
                            Column{"QuestFlag", 544, FT_INT32, 4}, Column{"QuestFlagEx", 548, FT_INT32, 4},
                            Column{"Layer", 552, FT_INT32, 4}}) {
      l.add(c);
    }
    add_difficulty_columns(l, "SizeX", 556, FT_INT32, 4);
    add_difficulty_columns(l, "SizeY", 568, FT_INT32, 4);
    for (const Column& c : {Column{"OffsetX", 580, FT_INT32, 4}, Column{"OffsetY", 584, FT_INT32, 4},
                            Column{"Depend", 588, FT_INT32, 4}, Column{"DrlgType", 592, FT_INT32, 4},
                            Column{"LevelType", 596, FT_INT32, 4}, Column{"SubType", 600, FT_INT32, 4},
                            Column{"SubTheme", 604, FT_INT32, 4}, Column{"SubWaypoint", 608, FT_INT32, 4},
                            Column{"SubShrine", 612, FT_INT32, 4}}) {
      l.add(c);
    }
    add_numbered(l, "Vis", 0, 7, 616, 4, FT_INT32, 4);
    add_numbered(l, "Warp", 0, 7, 648, 4, FT_INT32, 4);
    for (const Column& c : {Column{"Intensity", 680, FT_UINT8, 1}, Column{"Red", 681, FT_UINT8, 1},
                            Column{"Green", 682, FT_UINT8, 1}, Column{"Blue", 683, FT_UINT8, 1},
                            // A 16-bit number in a 4-byte field: the cell shows its low half.
                            Column{"Portal", 684, FT_INT16, 4}, Column{"SaveMonsters", 692, FT_UINT8, 1},
                            Column{"Position", 688, FT_UINT32, 4}, Column{"LOSDraw", 696, FT_INT32, 4}}) {
      l.add(c);
    }
    return l;
  }();
  return columns;
}

// Every monster column holds a monstats row.
const LookupColumns kLookups = [] {
  LookupColumns made(layout());
  for (const MonsterFamily& family : kMonsterFamilies) {
    made.codes(List::monstats, numbered(family.prefix, 1, family.count));
  }
  return made;
}();

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "levels",
      .table = "levels",
      .record_size = static_cast<int32_t>(kJoinedLevelSize),
      .layout = &layout(),
      .lookups = &kLookups,
      .accepted_columns = {"Name"},
      .not_used_columns = {"camt1", "camt2", "camt3", "Beta"},
  };
  return declared;
}

int handle(const RunDirs& dirs, int phase) {
  const std::string joined = join_level_files(dirs.bin_dir);
  if (joined.empty()) return 0;
  switch (phase) {
    case 2: run_dependency("monstats"); return 1;
    case 5: {
      // The joined file is converted, not levels.bin: the declaration's names, then the hooks.
      const TableDeclaration& table = declaration();
      TableCallbacks callbacks = declared_callbacks(table);
      callbacks.override_column = resolved_by(*table.lookups);
      callbacks.fill_unlisted_column = record_index_key("Name", "lv", KeySource::always);
      return convert_table(dirs, table.table, table.record_size, *table.layout, &callbacks, joined);
    }
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(levels, handle);
DECLARE_TABLE(levels, declaration);
