// hitclass: the hit classes of weapons, one 4-byte code each; "Hit Class" repeats the code.
#include "base/registry.h"
#include "lookups/key_table.h"

namespace {

const DeclaredFourByteTable& table() {
  static const DeclaredFourByteTable declared("hitclass", {
      .file = "hitclass",
      .list = List::hitclass,
      .code_column = "Code",
      .text_column = "Hit Class",
      .trim = true,
      .template_first = false,
      .eol = true,
      .accepted_columns = {"Hit Class", "*EOL"},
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

REGISTER_MODULE(hitclass, handle);
DECLARE_TABLE(hitclass, declaration);
