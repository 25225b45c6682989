// automap: the automap cells drawn for the tiles of each level, with up to four cell numbers
// per tile. Type1-Type4 are not compiled; their template cells are kept.
#include "base/registry.h"
#include "engine/conversion.h"
#include "lookups/declaration.h"

namespace {

const Layout& layout() {
  static const Layout columns = {
      {"LevelName", 0, FT_STRING, 16},   {"TileName", 16, FT_STRING, 8}, {"Style", 24, FT_UINT8, 1},
      {"StartSequence", 25, FT_INT8, 1}, {"EndSequence", 26, FT_INT8, 1}, {"Cel1", 28, FT_INT32, 4},
      {"Cel2", 32, FT_INT32, 4},         {"Cel3", 36, FT_INT32, 4},       {"Cel4", 40, FT_INT32, 4},
  };
  return columns;
}

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "automap",
      .table = "automap",
      .record_size = 44,
      .layout = &layout(),
      .lookups = nullptr,
      .not_used_columns = {"Type1", "Type2", "Type3", "Type4"},
  };
  return declared;
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: {
      return convert_declared(dirs, declaration(), TableCallbacks{});
    }
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(automap, handle);
DECLARE_TABLE(automap, declaration);
