// lvlprest: the preset map pieces (fixed rooms and areas) and the files they are drawn from.
// The records keep no row names; "Name" gets "lp" + the record's position.
#include "base/registry.h"
#include "engine/conversion.h"
#include "engine/module_kit.h"
#include "tables/level_building.h"

namespace {

const Layout& layout() {
  static const Layout columns = [] {
    Layout l = {
        {"Def", 0, FT_INT32, 4},       {"LevelId", 4, FT_INT32, 4},   {"Populate", 8, FT_INT32, 4},
        {"Logicals", 12, FT_INT32, 4}, {"Outdoors", 16, FT_INT32, 4}, {"Animate", 20, FT_INT32, 4},
        {"KillEdge", 24, FT_INT32, 4}, {"FillBlanks", 28, FT_INT32, 4},
        {"Dt1Mask", 428, FT_INT32, 4},  // kept after the files, at the end of the record
        {"SizeX", 40, FT_INT32, 4},    {"SizeY", 44, FT_INT32, 4},    {"AutoMap", 48, FT_INT32, 4},
        {"Scan", 52, FT_INT32, 4},     {"Pops", 56, FT_INT32, 4},     {"PopPad", 60, FT_INT32, 4},
        {"Files", 64, FT_INT32, 4},
    };
    add_numbered(l, "File", 1, 6, 68, 60, FT_STRING, 60);
    l.add("Expansion", 32, FT_INT32, 4);
    return l;
  }();
  return columns;
}

const TableDeclaration& declaration() {
  static const TableDeclaration declared = level_building_declaration("lvlprest", "lvlprest", 432, layout());
  return declared;
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: {
      return convert_declared(dirs, declaration(), level_building_callbacks("lp"));
    }
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(lvlprest, handle);
DECLARE_TABLE(lvlprest, declaration);
