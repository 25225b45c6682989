// plrmode: the modes a player character can be in, each a 32-byte
// name and a 20-byte token. The "Code" column keeps the template's code when it has one and shows
// the token otherwise; the list holds the name and that code.
#include "base/registry.h"
#include "lookups/key_table.h"

namespace {

const ModeTable kTable = {
    .file = "plrmode",
    .list = List::plrmode,
    .name_column = "Name",
    .token_column = "Token",
    .code_column = "Code",
};

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: return convert_mode_table(dirs, kTable, PROVIDER_CALLBACKS(kTable.list));
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(plrmode, handle);
