// composit: the graphic components a character or monster is drawn from (head, torso, ...), each a name and a token.
#include "base/registry.h"
#include "tables/name_token_table.h"

namespace {

const TableDeclaration& declaration() {
  static const TableDeclaration declared = name_token_declaration("composit");
  return declared;
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: return convert_name_token_table(dirs, declaration());
    default: return 1;
  }
}

}  // namespace

DECLARE_TABLE(composit, declaration);
REGISTER_MODULE(composit, handle);
