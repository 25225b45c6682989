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

// The item columns, and the hit class.
const TableDeclaration& declaration() {
  static const LookupColumns lookups = item_lookups(ItemTable::weapons).codes(List::hitclass, {"hit class"});
  static const TableDeclaration declared = item_declaration(
      ItemTable::weapons, lookups,
      {
          .not_used_columns = {"OpenBetaGfx", "special", "quivered", "Source Art", "Game Art"},
          .accepted_columns = {"name"},
      });
  return declared;
}

int handle(const RunDirs& dirs, int phase) {
  const TableDeclaration& table = declaration();
  switch (phase) {
    case 1: {
      TableCallbacks callbacks = PROVIDER_CALLBACKS(List::weapons);
      callbacks.override_column = code_collector(table.provides[0]);
      return convert_declared(dirs, table, std::move(callbacks));
    }
    case 2: run_dependencies({"sounds", "string", "itemtypes", "hitclass"}); return 1;
    case 5: {
      if (copy_text_table(dirs, "weaponclass") == 0) return 0;
      TableCallbacks callbacks;
      callbacks.override_column = resolved_by(*table.lookups, item_column);
      callbacks.fill_unlisted_column = code_as_name();
      return convert_declared(dirs, table, std::move(callbacks));
    }
    default: return 1;
  }
}

}  // namespace

DECLARE_TABLE(weapons, declaration);
REGISTER_MODULE(weapons, handle);
