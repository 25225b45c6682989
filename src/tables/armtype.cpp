// armtype: the armour types a character's graphics can show (light, medium, heavy), each a name and a token.
#include "base/registry.h"
#include "tables/name_token_table.h"

namespace {

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: return convert_name_token_table(dirs, "armtype");
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(armtype, handle);
