// skillcalc: the calculation codes of skill formulas, one 4-byte code each. The code column
// itself collects the list and keeps its own formatting.
#include "base/registry.h"
#include "lookups/key_table.h"

namespace {

const DeclaredFourByteTable& table() {
  static const DeclaredFourByteTable declared("skillcalc", calculation_code_table("skillcalc", List::skillcalc));
  return declared;
}

const TableDeclaration& declaration() { return table().declaration; }

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: return convert_four_byte_table(dirs, table(), PROVIDER_CALLBACKS(table().table.list));
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(skillcalc, handle);
DECLARE_TABLE(skillcalc, declaration);
