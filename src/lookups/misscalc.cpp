// misscalc: the calculation codes of missile formulas, one 4-byte code each. The code column
// itself collects the list and keeps its own formatting.
#include "base/registry.h"
#include "lookups/key_table.h"

namespace {

const DeclaredFourByteTable& table() {
  static const DeclaredFourByteTable declared("misscalc", calculation_code_table("MissCalc", List::misscalc));
  return declared;
}

}  // namespace

KEY_TABLE_MODULE(misscalc);
