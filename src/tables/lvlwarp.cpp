// lvlwarp: the warp tiles that link levels: where a warp can be selected, where the player
// walks out and which way it faces. The records keep no row names; "Name" gets "lw" + the
// record's position.
#include "base/registry.h"
#include "engine/conversion.h"
#include "tables/level_building.h"

namespace {

const Layout& layout() {
  static const Layout columns = {
      {"Id", 0, FT_INT32, 4},          {"SelectX", 4, FT_INT32, 4},    {"SelectY", 8, FT_INT32, 4},
      {"SelectDX", 12, FT_INT32, 4},   {"SelectDY", 16, FT_INT32, 4},  {"ExitWalkX", 20, FT_INT32, 4},
      {"ExitWalkY", 24, FT_INT32, 4},  {"OffsetX", 28, FT_INT32, 4},   {"OffsetY", 32, FT_INT32, 4},
      {"LitVersion", 36, FT_INT32, 4}, {"Tiles", 40, FT_INT32, 4},     {"Direction", 44, FT_STRING, 4},
  };
  return columns;
}

const TableDeclaration& declaration() {
  static const TableDeclaration declared = level_building_declaration("lvlwarp", "LvlWarp", 48, layout());
  return declared;
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: {
      return convert_declared(dirs, declaration(), level_building_callbacks("lw"));
    }
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(lvlwarp, handle);
DECLARE_TABLE(lvlwarp, declaration);
