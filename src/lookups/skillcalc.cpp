// skillcalc: the calculation codes of skill formulas, one 4-byte code each. The code column
// itself collects the list and keeps its own formatting.
#include "driver/registry.h"
#include "lookups/key_table.h"

namespace {

const FourByteTable kTable = {
    .file = "skillcalc",
    .list = List::skillcalc,
    .code_column = "code",
    .trim = true,
    .template_first = false,
    .eol = false,
    .not_used_columns = {"*desc"},
};

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: return convert_four_byte_table(dirs, kTable, PROVIDER_CALLBACKS(List::skillcalc));
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(skillcalc, handle);
