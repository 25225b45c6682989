// itemratio: the odds of each item quality dropping, one record per ratio set. "Function" is
// always the generated key "ir" + record index.
#include "base/registry.h"
#include "engine/module_kit.h"
#include "lookups/declaration.h"

namespace {

// Sixteen uint32 columns fill offsets 0 to 63, then one uint16 and two single bytes end at 68, the
// record_size below. HiQuality and Normal have no Min column, so the step between groups shrinks
// from 12 to 8 bytes after Magic.
const Layout& layout() {
  static const Layout columns = {
      {"Unique", 0, FT_UINT32, 4},     {"UniqueDivisor", 4, FT_UINT32, 4},     {"UniqueMin", 8, FT_UINT32, 4},
      {"Rare", 12, FT_UINT32, 4},      {"RareDivisor", 16, FT_UINT32, 4},      {"RareMin", 20, FT_UINT32, 4},
      {"Set", 24, FT_UINT32, 4},       {"SetDivisor", 28, FT_UINT32, 4},       {"SetMin", 32, FT_UINT32, 4},
      {"Magic", 36, FT_UINT32, 4},     {"MagicDivisor", 40, FT_UINT32, 4},     {"MagicMin", 44, FT_UINT32, 4},
      {"HiQuality", 48, FT_UINT32, 4}, {"HiQualityDivisor", 52, FT_UINT32, 4}, {"Normal", 56, FT_UINT32, 4},
      {"NormalDivisor", 60, FT_UINT32, 4},
      {"Version", 64, FT_UINT16, 2},   {"Uber", 66, FT_UINT8, 1},              {"Class Specific", 67, FT_UINT8, 1},
  };
  return columns;
}

// "Function" has no field in the record, so it is listed as accepted and its cell comes from the
// callback set in handle.
const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "itemratio",
      .table = "itemratio",
      .record_size = 68,
      .layout = &layout(),
      .accepted_columns = {"Function"},
  };
  return declared;
}

// Everything happens in phase 1, as the table declares no lookups that would have to wait for
// other lists.
int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: {
      TableCallbacks callbacks;
      // Record 3, for example, gets "ir3".
      callbacks.fill_unlisted_column = record_index_key("Function", "ir", KeySource::always);
      return convert_declared(dirs, declaration(), std::move(callbacks));
    }
    default: return 1;
  }
}

}  // namespace

DECLARE_TABLE(itemratio, declaration);
REGISTER_MODULE(itemratio, handle);
