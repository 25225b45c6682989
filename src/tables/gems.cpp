// gems: the socketable gems and what each adds in a weapon, a helm or a shield (three mods per
// item class: code, param, min, max). Converted in phase 5 only, with the gem's item code and
// the mods' properties resolved.
#include "base/registry.h"
#include "lookups/declaration.h"
#include "tables/lookup_columns.h"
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
        add_group(l, item_class.stem, n, item_class.base + 16 * n,
                  {{"Code", 0, FT_UINT32, 4}, {"Param", 4, FT_UINT32, 4}, {"Min", 8, FT_INT32, 4},
                   {"Max", 12, FT_INT32, 4}});
      }
    }
    return l;
  }();
  return columns;
}

// The gem's code is an item index (weapons, armor and misc together); the mods' codes are
// properties.
const LookupColumns kLookups = [] {
  LookupColumns made(layout());
  made.item_codes({"code"});
  for (const ItemClass& item_class : kItemClasses) {
    made.codes(List::properties, numbered(item_class.stem, 1, kModsPerClass, "Code"));
  }
  return made;
}();

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "gems",
      .table = "gems",
      .record_size = kRecordSize,
      .layout = &layout(),
      .lookups = &kLookups,
  };
  return declared;
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 2: run_dependencies({"misc", "properties"}); return 1;
    case 5: {
      TableCallbacks callbacks;
      callbacks.override_column = resolved_by(*declaration().lookups);
      return convert_declared(dirs, declaration(), std::move(callbacks));
    }
    default: return 1;
  }
}

}  // namespace

DECLARE_TABLE(gems, declaration);
REGISTER_MODULE(gems, handle);
