// raresuffix: the second halves of rare item names (RareSuffix.bin), in the 72-byte rare name part
// record (tables/affix_layout.h). Written plain in phase 1 and again in phase 5 with its item
// types resolved.
#include "driver/registry.h"
#include "tables/affix_layout.h"
#include "tables/item_refs.h"

namespace {

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: return convert_rare_affixes(dirs, "RareSuffix", false);
    case 2: run_dependencies({"itemtypes"}); return 1;
    case 5: return convert_rare_affixes(dirs, "RareSuffix", true);
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(raresuffix, handle);
