// misscalc: the calculation codes of missile formulas, one 4-byte code each. The code column
// itself collects the list and keeps its own formatting.
#include "base/registry.h"
#include "lookups/key_table.h"

namespace {

const FourByteTable kTable = calculation_code_table("MissCalc", List::misscalc);

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: return convert_four_byte_table(dirs, kTable, PROVIDER_CALLBACKS(kTable.list));
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(misscalc, handle);
