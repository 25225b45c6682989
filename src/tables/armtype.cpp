// armtype: the armour types a character's graphics can show (light, medium, heavy), each a name and a token.
#include "base/registry.h"
#include "tables/name_token_table.h"

namespace {

const TableDeclaration& declaration() {
  static const TableDeclaration declared = name_token_declaration("armtype");
  return declared;
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: return convert_name_token_table(dirs, declaration());
    default: return 1;
  }
}

}  // namespace

DECLARE_TABLE(armtype, declaration);
REGISTER_MODULE(armtype, handle);
