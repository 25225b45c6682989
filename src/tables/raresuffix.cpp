// raresuffix: the second halves of rare item names (RareSuffix.bin), in the 72-byte rare name part
// record (tables/affix_layout.h). Written plain in phase 1 and again in phase 5 with its item
// types resolved.
#include "base/registry.h"
#include "tables/affix_layout.h"

namespace {

const TableDeclaration& declaration() {
  static const TableDeclaration declared = rare_affix_declaration("raresuffix", "RareSuffix");
  return declared;
}

int handle(const RunDirs& dirs, int phase) { return handle_rare_affixes(dirs, phase, declaration()); }

}  // namespace

DECLARE_TABLE(raresuffix, declaration);
REGISTER_MODULE(raresuffix, handle);
