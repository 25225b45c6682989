// composit: the graphic components a character or monster is drawn from (head, torso, ...), each a name and a token.
#include "base/registry.h"
#include "tables/name_token_table.h"

namespace {

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: return convert_name_token_table(dirs, "composit");
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(composit, handle);
