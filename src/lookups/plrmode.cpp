// plrmode: the modes a player character can be in, each a 32-byte
// name and a 20-byte token. The "Code" column keeps the template's code when it has one and shows
// the token otherwise; the list holds the name and that code.
#include "base/registry.h"
#include "lookups/key_table.h"

namespace {

const DeclaredModeTable& table() {
  static const DeclaredModeTable declared("plrmode", {
      .file = "plrmode",
      .list = List::plrmode,
      .name_column = "Name",
      .token_column = "Token",
      .code_column = "Code",
  });
  return declared;
}

}  // namespace

KEY_TABLE_MODULE(plrmode);
