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

const TableDeclaration& declaration() { return table().declaration; }

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: return convert_four_byte_table(dirs, table(), PROVIDER_CALLBACKS(table().table.list));
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(storepage, handle);
DECLARE_TABLE(storepage, declaration);
