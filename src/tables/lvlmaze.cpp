// lvlmaze: the room counts and sizes of the levels built as mazes, one record per level.
// The records keep no row names; "Name" gets "lm" + the record's position.
#include "base/registry.h"
#include "engine/conversion.h"
#include "engine/module_kit.h"
#include "tables/level_building.h"

namespace {

const Layout& layout() {
  static const Layout columns = [] {
    Layout l = {{"Level", 0, FT_UINT32, 4}};
    add_difficulty_columns(l, "Rooms", 4, FT_UINT32, 4);
    l.add("SizeX", 16, FT_UINT32, 4);
    l.add("SizeY", 20, FT_UINT32, 4);
    l.add("Merge", 24, FT_UINT32, 4);
    return l;
  }();
  return columns;
}

const TableDeclaration& declaration() {
  static const TableDeclaration declared = level_building_declaration("lvlmaze", "LvlMaze", 28, layout());
  return declared;
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: {
      return convert_declared(dirs, declaration(), level_building_callbacks("lm"));
    }
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(lvlmaze, handle);
DECLARE_TABLE(lvlmaze, declaration);
