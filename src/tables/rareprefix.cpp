// rareprefix: the first halves of rare item names (RarePrefix.bin), in the 72-byte rare name part
// record (tables/affix_layout.h). Written plain in phase 1 and again in phase 5 with its item
// types resolved.
#include "base/registry.h"
#include "tables/affix_layout.h"

namespace {

const TableDeclaration& declaration() {
  static const TableDeclaration declared = rare_affix_declaration("rareprefix", "RarePrefix");
  return declared;
}

int handle(const RunDirs& dirs, int phase) { return handle_rare_affixes(dirs, phase, declaration()); }

}  // namespace

DECLARE_TABLE(rareprefix, declaration);
REGISTER_MODULE(rareprefix, handle);
