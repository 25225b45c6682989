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

}  // namespace

KEY_TABLE_MODULE(hiredesc);
