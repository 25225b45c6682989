// objmode: the animation modes of objects (neutral, operating, opened, ...), each a name and
// its token.
#include "driver/registry.h"
#include "engine/global.h"
#include "tables/object_names.h"

namespace {

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: {
      TableCallbacks callbacks;
      return convert_table(dirs, "objmode", kObjectNameRecordSize, object_name_layout(), &callbacks);
    }
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(objmode, handle);
