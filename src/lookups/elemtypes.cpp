// elemtypes: the elemental damage types, one 4-byte code each; "Elemental Type" repeats the code.
#include "base/registry.h"
#include "lookups/key_table.h"

namespace {

const FourByteTable kTable = {
    .file = "elemtypes",
    .list = List::elemtypes,
    .code_column = "Code",
    .text_column = "Elemental Type",
    .trim = true,
    .template_first = false,
    .eol = true,
    .accepted_columns = {"Elemental Type", "*EOL"},
};

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: return convert_four_byte_table(dirs, kTable, PROVIDER_CALLBACKS(kTable.list));
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(elemtypes, handle);
