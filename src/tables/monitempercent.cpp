// monitempercent: the chances that a slain monster drops a heart, a body part, its treasure
// class or a component, one record per rule; "Name" keeps the template's text.
#include "base/registry.h"
#include "engine/conversion.h"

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

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: {
      TableCallbacks callbacks;
      callbacks.accepted_columns = {"Name"};
      return convert_table(dirs, "monitempercent", 4, layout(), &callbacks);
    }
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(monitempercent, handle);
