// playerclass: the player classes, one 4-byte code each. "Player Class" keeps the template's name
// when it has one; the list always holds the codes.
#include "base/registry.h"
#include "lookups/key_table.h"

namespace {

const DeclaredFourByteTable& table() {
  static const DeclaredFourByteTable declared("playerclass", {
      .file = "playerclass",
      .list = List::playerclass,
      .code_column = "Code",
      .text_column = "Player Class",
      .trim = true,
      .template_first = true,
      .eol = false,
      .accepted_columns = {"Player Class"},
  });
  return declared;
}

const TableDeclaration& declaration() { return table().declaration; }

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: return convert_four_byte_table(dirs, table(), PROVIDER_CALLBACKS(table().table.list));
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(playerclass, handle);
DECLARE_TABLE(playerclass, declaration);
