// playerclass: the player classes, one 4-byte code each. "Player Class" keeps the template's name
// when it has one; the list always holds the codes.
#include "base/registry.h"
#include "lookups/key_table.h"

namespace {

const DeclaredFourByteTable& table() {
  static const DeclaredFourByteTable declared("playerclass", {
      .file = "playerclass",
      .list = List::playerclass,
      .code_column = "Code",
      .text_column = "Player Class",
      .trim = true,
      .template_first = true,
      .eol = false,
      .accepted_columns = {"Player Class"},
  });
  return declared;
}

}  // namespace

KEY_TABLE_MODULE(playerclass);
