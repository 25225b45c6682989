// automagic: the affixes an item type always carries (automagic.bin), in the 144-byte magic
// affix record (tables/affix_layout.h) read with unsigned mod values, a 1-byte spawnable and a
// 4-byte level. Converted in phase 5 only, with its mods, colour, class and item types resolved.
#include "base/registry.h"
#include "tables/affix_layout.h"
#include "tables/item_refs.h"

namespace {

const TableDeclaration& declaration() {
  static const TableDeclaration declared = magic_affix_declaration("automagic", "automagic", AffixTypes::automagic);
  return declared;
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 2: run_dependencies({"playerclass", "itemtypes", "colors", "properties"}); return 1;
    case 5: return convert_magic_affixes(dirs, declaration());
    default: return 1;
  }
}

}  // namespace

DECLARE_TABLE(automagic, declaration);
REGISTER_MODULE(automagic, handle);
