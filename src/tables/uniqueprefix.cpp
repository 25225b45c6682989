// uniqueprefix: the first parts of unique monster names, one string index per record. An
// index that gives no key, or gives the key "dummy", is written "up" + the index.
#include "base/registry.h"
#include "tables/name_parts.h"

namespace {

const NamePartRules kRules = {"uniqueprefix", "dummy", "up"};

const TableDeclaration& declaration() {
  static const TableDeclaration declared = name_part_declaration(kRules);
  return declared;
}

int handle(const RunDirs& dirs, int phase) { return handle_name_parts(dirs, phase, declaration(), kRules); }

}  // namespace

DECLARE_TABLE(uniqueprefix, declaration);
REGISTER_MODULE(uniqueprefix, handle);
