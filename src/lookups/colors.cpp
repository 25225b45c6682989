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

}  // namespace

KEY_TABLE_MODULE(colors);
