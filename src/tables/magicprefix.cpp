// magicprefix: the magic prefixes an item can roll (MagicPrefix.bin), in the 144-byte magic affix record
// (tables/affix_layout.h) with signed mod values. Converted in phase 5 only, with its mods,
// colour, class and item types resolved.
#include "base/registry.h"
#include "tables/affix_layout.h"

namespace {

int handle(const RunDirs& dirs, int phase) { return handle_magic_affixes(dirs, phase, "MagicPrefix"); }

}  // namespace

REGISTER_MODULE(magicprefix, handle);
