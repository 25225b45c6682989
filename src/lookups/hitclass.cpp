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

}  // namespace

KEY_TABLE_MODULE(hitclass);
