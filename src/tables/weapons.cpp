// weapons: the base definitions of every weapon, in the shared 424-byte item record. A
// provider: phase 1 collects each record's item code into the weapons list from the "code"
// column; phase 5 copies the text-only weaponclass table and writes item types, sounds, hit
// classes and the name string back as text.
#include "base/registry.h"
#include "engine/module_kit.h"
#include "lookups/key_table.h"
#include "tables/lookup_columns.h"
#include "tables/item_layout.h"
#include "tables/item_refs.h"

namespace {

const ItemNames kNames = {
    .not_used_columns = {"OpenBetaGfx", "special", "quivered", "Source Art", "Game Art"},
    .accepted_columns = {"name"},
};

const LookupColumns& lookups() {
  static const LookupColumns columns = {list_column("hit class", 316, FT_UINT8, List::hitclass)};
  return columns;
}

CellHandler resolve_column(std::string_view header) {
  return first_answer({lookups().handler(header), item_column(header)});
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: {
      TableCallbacks callbacks = PROVIDER_CALLBACKS(List::weapons);
      callbacks.override_column = code_collector(List::weapons);
      return convert_items(dirs, ItemTable::weapons, kNames, std::move(callbacks));
    }
    case 2: run_dependencies({"sounds", "string", "itemtypes", "hitclass"}); return 1;
    case 5: {
      if (copy_text_table(dirs, "weaponclass") == 0) return 0;
      TableCallbacks callbacks;
      callbacks.override_column = resolve_column;
      callbacks.fill_unlisted_column = code_as_name();
      return convert_items(dirs, ItemTable::weapons, kNames, std::move(callbacks));
    }
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(weapons, handle);
