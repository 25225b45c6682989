// storepage: the vendor store pages, one 4-byte code each. "Store Page" keeps the template's name
// when it has one; the list keeps the codes as stored, trailing spaces included.
#include "base/registry.h"
#include "lookups/key_table.h"

namespace {

const DeclaredFourByteTable& table() {
  static const DeclaredFourByteTable declared("storepage", {
      .file = "storepage",
      .list = List::storepage,
      .code_column = "Code",
      .text_column = "Store Page",
      .trim = false,
      .template_first = true,
      .eol = false,
      .accepted_columns = {"Store Page"},
  });
  return declared;
}

}  // namespace

KEY_TABLE_MODULE(storepage);
