// compcode: the monster graphics components, one 4-byte code each; "component" repeats the code.
// The list keeps the codes as stored, trailing spaces included.
#include "base/registry.h"
#include "lookups/key_table.h"

namespace {

const DeclaredFourByteTable& table() {
  static const DeclaredFourByteTable declared("compcode", {
      .file = "compcode",
      .list = List::compcode,
      .code_column = "code",
      .text_column = "component",
      .trim = false,
      .template_first = false,
      .eol = false,
      .accepted_columns = {"component"},
  });
  return declared;
}

}  // namespace

KEY_TABLE_MODULE(compcode);
