// magicprefix: the magic prefixes an item can roll (MagicPrefix.bin), in the 144-byte magic affix record
// (tables/affix_layout.h) with signed mod values. Converted in phase 5 only, with its mods,
// colour, class and item types resolved.
#include "base/registry.h"
#include "tables/affix_layout.h"

namespace {

const TableDeclaration& declaration() {
  static const TableDeclaration declared = magic_affix_declaration("magicprefix", "MagicPrefix", AffixTypes::magic);
  return declared;
}

int handle(const RunDirs& dirs, int phase) { return handle_magic_affixes(dirs, phase, declaration()); }

}  // namespace

DECLARE_TABLE(magicprefix, declaration);
REGISTER_MODULE(magicprefix, handle);
