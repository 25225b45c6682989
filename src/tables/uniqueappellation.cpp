// uniqueappellation: the appellations of unique monsters, one string index per record. An
// index that gives no key leaves the cell empty.
#include "base/registry.h"
#include "tables/name_parts.h"

namespace {

const NamePartRules kRules = {"uniqueappellation", std::nullopt, ""};

const TableDeclaration& declaration() {
  static const TableDeclaration declared = name_part_declaration(kRules);
  return declared;
}

int handle(const RunDirs& dirs, int phase) { return handle_name_parts(dirs, phase, declaration(), kRules); }

}  // namespace

DECLARE_TABLE(uniqueappellation, declaration);
REGISTER_MODULE(uniqueappellation, handle);
