// uniqueprefix: the first parts of unique monster names, one string index per record. An
// index that gives no key, or gives the key "dummy", is written "up" + the index.
#include "base/registry.h"
#include "tables/name_parts.h"

namespace {

const NamePartRules kRules = {"uniqueprefix", "dummy", "up"};

int handle(const RunDirs& dirs, int phase) { return handle_name_parts(dirs, phase, kRules); }

}  // namespace

REGISTER_MODULE(uniqueprefix, handle);
