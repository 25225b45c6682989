// misscalc: the calculation codes of missile formulas, one 4-byte code each. The code column
// itself collects the list and keeps its own formatting.
#include "base/registry.h"
#include "lookups/key_table.h"

namespace {

const DeclaredFourByteTable& table() {
  static const DeclaredFourByteTable declared("misscalc", calculation_code_table("MissCalc", List::misscalc));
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

REGISTER_MODULE(misscalc, handle);
DECLARE_TABLE(misscalc, declaration);
