// monmode: the modes a monster can be in (standing, walking, attacking, ...), each a 32-byte
// name and a 20-byte token. The "code" column keeps the template's code when it has one and shows
// the token otherwise; the list holds the name and that code.
#include "base/registry.h"
#include "lookups/key_table.h"

namespace {

const DeclaredModeTable& table() {
  static const DeclaredModeTable declared("monmode", {
      .file = "monmode",
      .list = List::monmode,
      .name_column = "name",
      .token_column = "token",
      .code_column = "code",
  });
  return declared;
}

}  // namespace

KEY_TABLE_MODULE(monmode);
