// plrmode: the modes a player character can be in, each a 32-byte
// name and a 20-byte token. The "Code" column keeps the template's code when it has one and shows
// the token otherwise; the list holds the name and that code.
#include "base/registry.h"
#include "lookups/key_table.h"

namespace {

const DeclaredModeTable& table() {
  static const DeclaredModeTable declared("plrmode", {
      .file = "plrmode",
      .list = List::plrmode,
      .name_column = "Name",
      .token_column = "Token",
      .code_column = "Code",
  });
  return declared;
}

const TableDeclaration& declaration() { return table().declaration; }

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: return convert_mode_table(dirs, table(), PROVIDER_CALLBACKS(table().table.list));
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(plrmode, handle);
DECLARE_TABLE(plrmode, declaration);
