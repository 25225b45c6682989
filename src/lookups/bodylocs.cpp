// bodylocs: the body locations an item can be worn at, one 4-byte code each. "Body Location" keeps
// the template's name when it has one; the list holds the codes.
#include "base/registry.h"
#include "lookups/key_table.h"

namespace {

const DeclaredFourByteTable& table() {
  static const DeclaredFourByteTable declared("bodylocs", {
      .file = "bodylocs",
      .list = List::bodylocs,
      .code_column = "Code",
      .text_column = "Body Location",
      .trim = true,
      .template_first = true,
      .eol = true,
      .accepted_columns = {"Body Location", "*EOL"},
  });
  return declared;
}

}  // namespace

KEY_TABLE_MODULE(bodylocs);
