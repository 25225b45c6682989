// elemtypes: the elemental damage types, one 4-byte code each; "Elemental Type" repeats the code.
#include "base/registry.h"
#include "lookups/key_table.h"

namespace {

const DeclaredFourByteTable& table() {
  static const DeclaredFourByteTable declared("elemtypes", {
      .file = "elemtypes",
      .list = List::elemtypes,
      .code_column = "Code",
      .text_column = "Elemental Type",
      .trim = true,
      .template_first = false,
      .eol = true,
      .accepted_columns = {"Elemental Type", "*EOL"},
  });
  return declared;
}

}  // namespace

KEY_TABLE_MODULE(elemtypes);
