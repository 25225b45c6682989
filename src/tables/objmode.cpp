// objmode: the animation modes of objects (neutral, operating, opened, ...), each a name and
// its token.
#include "base/registry.h"
#include "tables/name_token_table.h"

namespace {

const TableDeclaration& declaration() {
  static const TableDeclaration declared = name_token_declaration("objmode");
  return declared;
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: return convert_name_token_table(dirs, declaration());
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(objmode, handle);
DECLARE_TABLE(objmode, declaration);
