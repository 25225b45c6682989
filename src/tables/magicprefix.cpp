// magicprefix: the magic prefixes an item can roll (MagicPrefix.bin), in the 144-byte magic affix record
// (tables/affix_layout.h) with signed mod values. Converted in phase 5 only, with its mods,
// colour, class and item types resolved.
#include "driver/registry.h"
#include "tables/affix_layout.h"
#include "tables/item_refs.h"

namespace {

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 2: run_dependencies({"properties", "colors", "playerclass", "itemtypes"}); return 1;
    case 5: return convert_magic_affixes(dirs, "MagicPrefix", AffixTypes::magic);
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(magicprefix, handle);
