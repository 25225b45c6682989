// qualityitems: the modifiers of superior-quality items, each with the item classes it applies
// to and up to two property mods. Written plain in phase 1 and again in phase 5 with the mods
// resolved through the properties list.
#include "base/registry.h"
#include "lookups/declaration.h"
#include "tables/lookup_columns.h"
#include "tables/item_refs.h"

namespace {

constexpr int32_t kRecordSize = 112;
constexpr uint32_t kMods = 2;

// modN code/param/min/max at 16N - 4, + 4, + 8, + 12.
constexpr uint32_t mod_code_offset(uint32_t n) { return 16 * n - 4; }

const Layout& layout() {
  static const Layout columns = [] {
    Layout l;
    uint32_t at = 0;
    for (const char* item_class :
         {"armor", "weapon", "shield", "scepter", "wand", "staff", "bow", "boots", "gloves", "belt", "nummods"}) {
      l.add(item_class, at++, FT_UINT8, 1);
    }
    for (uint32_t n = 1; n <= kMods; ++n) {
      add_group(l, "mod", n, mod_code_offset(n),
                {{"code", 0, FT_UINT32, 4}, {"param", 4, FT_UINT32, 4}, {"min", 8, FT_UINT32, 4},
                 {"max", 12, FT_UINT32, 4}});
    }
    l.add("effect1", 44, FT_STRING, 32);
    l.add("effect2", 76, FT_STRING, 32);
    return l;
  }();
  return columns;
}

// The mods' codes are properties.
const LookupColumns kLookups = LookupColumns(layout()).codes(List::properties, numbered("mod", 1, kMods, "code"));

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "qualityitems",
      .table = "qualityitems",
      .record_size = kRecordSize,
      .layout = &layout(),
      .lookups = &kLookups,
      .not_used_columns = {"ToHitMin", "ToHitMax", "Dam%Min", "Dam%Max", "AC%Min", "AC%Max", "Dur%Min", "Dur%Max",
                           "thrown", "level", "multiply", "add"},
  };
  return declared;
}

int convert(const RunDirs& dirs, bool resolve) {
  const TableDeclaration& table = declaration();
  TableCallbacks callbacks;
  if (resolve) callbacks.override_column = resolved_by(*table.lookups);
  return convert_declared(dirs, table, std::move(callbacks));
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: return convert(dirs, false);
    case 2: run_dependencies({"properties"}); return 1;
    case 5: return convert(dirs, true);
    default: return 1;
  }
}

}  // namespace

DECLARE_TABLE(qualityitems, declaration);
REGISTER_MODULE(qualityitems, handle);
