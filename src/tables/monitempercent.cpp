// monitempercent: the chances that a slain monster drops a heart, a body part, its treasure
// class or a component, one record per rule; "Name" keeps the template's text.
#include "base/registry.h"
#include "engine/conversion.h"
#include "lookups/declaration.h"

namespace {

const Layout& layout() {
  static const Layout columns = {
      {"HeartPercent", 0, FT_UINT8, 1},
      {"BodyPartPercent", 1, FT_UINT8, 1},
      {"TreasureClassPercent", 2, FT_UINT8, 1},
      {"ComponentPercent", 3, FT_UINT8, 1},
  };
  return columns;
}

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "monitempercent",
      .table = "monitempercent",
      .record_size = 4,
      .layout = &layout(),
      .lookups = nullptr,
      .accepted_columns = {"Name"},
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

REGISTER_MODULE(monitempercent, handle);
DECLARE_TABLE(monitempercent, declaration);
