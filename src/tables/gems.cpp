// gems: the socketable gems and what each adds in a weapon, a helm or a shield (three mods per
// item class: code, param, min, max). Converted in phase 5 only, with the gem's item code and
// the mods' properties resolved.
#include "driver/registry.h"
#include "engine/global.h"
#include "tables/item_refs.h"

namespace {

constexpr int32_t kRecordSize = 192;
constexpr uint32_t kModsPerClass = 3;

// The mods of the three item classes: <class>ModNCode, Param, Min, Max at base + 16N, + 4, + 8,
// + 12 (weaponMod1Code at 48, helmMod1Code at 96, shieldMod1Code at 144, shieldMod3Max at 188).
struct ItemClass {
  std::string_view stem;
  uint32_t base;
};
constexpr ItemClass kItemClasses[] = {{"weaponMod", 32}, {"helmMod", 80}, {"shieldMod", 128}};

const Layout& layout() {
  static const Layout columns = [] {
    Layout l = {
        {"name", 0, FT_STRING, 32},   {"letter", 32, FT_STRING, 8},   {"code", 40, FT_UINT32, 4},
        {"nummods", 46, FT_UINT8, 1}, {"transform", 47, FT_UINT8, 1},
    };
    for (const ItemClass& item_class : kItemClasses) {
      for (uint32_t n = 1; n <= kModsPerClass; ++n) {
        const uint32_t at = item_class.base + 16 * n;
        l.add(numbered_header(item_class.stem, n, "Code"), at, FT_UINT32, 4);
        l.add(numbered_header(item_class.stem, n, "Param"), at + 4, FT_UINT32, 4);
        l.add(numbered_header(item_class.stem, n, "Min"), at + 8, FT_INT32, 4);
        l.add(numbered_header(item_class.stem, n, "Max"), at + 12, FT_INT32, 4);
      }
    }
    return l;
  }();
  return columns;
}

bool resolve(const Record& record, std::string_view header, std::string_view, std::string& cell) {
  if (header == "code") {
    cell = item_cell(record.u32(40));
    return true;
  }
  for (const ItemClass& item_class : kItemClasses) {
    if (const auto n = header_number(header, item_class.stem, "Code"); n && *n >= 1 && *n <= kModsPerClass) {
      cell = property_cell(record.u32(item_class.base + 16 * *n));
      return true;
    }
  }
  return false;
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 2: run_dependencies({"misc", "properties"}); return 1;
    case 5: {
      TableCallbacks callbacks;
      callbacks.override_column = resolve;
      return convert_table(dirs, "gems", kRecordSize, layout(), &callbacks);
    }
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(gems, handle);
