// objtype: the object types, each a name and its token.
#include "base/registry.h"
#include "tables/name_token_table.h"

namespace {

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: return convert_name_token_table(dirs, "objtype", {"Beta"});
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(objtype, handle);
