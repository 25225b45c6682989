// itemratio: the odds of each item quality dropping, one record per ratio set. "Function" is
// always the generated key "ir" + record index.
#include "base/registry.h"
#include "engine/module_kit.h"

namespace {

// Sixteen 32-bit columns fill bytes 0 to 63; a uint16 and two single bytes complete the 68 bytes
// that handle passes as the record size.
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

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1:
      // "Function" has no field in the record, so it is written as a text column beside the
      // layout.
      return convert_with_text_column(dirs, "itemratio", 68, layout(), "Function",
                                      record_index_key("Function", "ir", KeySource::always));
    // The columns are plain numbers that need no list from another table, so phase 1 does the
    // whole conversion and the other phases have nothing to do.
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(itemratio, handle);
