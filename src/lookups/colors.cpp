// colors: the colour transforms, one 4-byte code each; "Transform Color" repeats the code.
#include "base/registry.h"
#include "lookups/key_table.h"

namespace {

const DeclaredFourByteTable& table() {
  static const DeclaredFourByteTable declared("colors", {
      .file = "colors",
      .list = List::colors,
      .code_column = "Code",
      .text_column = "Transform Color",
      .trim = true,
      .template_first = false,
      .eol = false,
      .accepted_columns = {"Transform Color"},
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

REGISTER_MODULE(colors, handle);
DECLARE_TABLE(colors, declaration);
