// monmode: the modes a monster can be in (standing, walking, attacking, ...), each a 32-byte
// name and a 20-byte token. The "code" column keeps the template's code when it has one and shows
// the token otherwise; the list holds the name and that code.
#include "base/registry.h"
#include "lookups/key_table.h"

namespace {

const ModeTable kTable = {
    .file = "monmode",
    .list = List::monmode,
    .name_column = "name",
    .token_column = "token",
    .code_column = "code",
};

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: return convert_mode_table(dirs, kTable, PROVIDER_CALLBACKS(kTable.list));
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(monmode, handle);
