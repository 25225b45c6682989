// lvlsub: the substitution tiles that vary the map of a level type, with the chance, tries and
// maximum of up to five substitutions. The records keep no row names; "Name" gets "ls" + the
// record's position.
#include "base/registry.h"
#include "engine/conversion.h"
#include "engine/module_kit.h"
#include "tables/level_building.h"

namespace {

const Layout& layout() {
  static const Layout columns = [] {
    Layout l = {
        {"Type", 0, FT_INT32, 4},      {"File", 4, FT_STRING, 60},   {"CheckAll", 64, FT_INT32, 4},
        {"BordType", 68, FT_INT32, 4}, {"Dt1Mask", 72, FT_INT32, 4}, {"GridSize", 76, FT_INT32, 4},
    };
    add_numbered(l, "Prob", 0, 4, 284, 4, FT_INT32, 4);
    add_numbered(l, "Trials", 0, 4, 304, 4, FT_INT32, 4);
    add_numbered(l, "Max", 0, 4, 324, 4, FT_INT32, 4);
    l.add("Expansion", 344, FT_INT32, 4);
    return l;
  }();
  return columns;
}

const TableDeclaration& declaration() {
  static const TableDeclaration declared = level_building_declaration("lvlsub", "LvlSub", 348, layout());
  return declared;
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: {
      return convert_declared(dirs, declaration(), level_building_callbacks("ls"));
    }
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(lvlsub, handle);
DECLARE_TABLE(lvlsub, declaration);
