// hiredesc: the hireling descriptions, one 4-byte code each; "Hireling Description" repeats the
// code.
#include "base/registry.h"
#include "lookups/key_table.h"

namespace {

const DeclaredFourByteTable& table() {
  static const DeclaredFourByteTable declared("hiredesc", {
      .file = "hiredesc",
      .list = List::hiredesc,
      .code_column = "Code",
      .text_column = "Hireling Description",
      .trim = true,
      .template_first = false,
      .eol = true,
      .accepted_columns = {"Hireling Description", "*EOL"},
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

REGISTER_MODULE(hiredesc, handle);
DECLARE_TABLE(hiredesc, declaration);
