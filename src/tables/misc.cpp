// misc: the base definitions of every item that is neither armor nor weapon (potions, gems,
// runes, charms, jewellery, books, quest items), in the shared 424-byte item record. A
// provider: phase 1 first makes sure the armor and weapons lists exist (the item index runs
// over weapons, armor and misc), then collects each record's item code into the misc list from
// the "code" column; phase 5 writes item types, sounds, states, stats, string keys and the
// item formulas back as text and names each row "mi" + its position.
#include "base/registry.h"
#include "engine/module_kit.h"
#include "formula/formula_store.h"
#include "lookups/key_table.h"
#include "tables/lookup_columns.h"
#include "tables/item_layout.h"
#include "tables/item_refs.h"

namespace {

constexpr uint32_t kRarityOffset = 252;
// A rarity byte of 231 stands for the rarity 999.
constexpr uint8_t kRarity999 = 231;

// The item columns, and states, stats, the spell description's string key and the item formulas.
const TableDeclaration& declaration() {
  static const LookupColumns lookups = [] {
    LookupColumns made = item_lookups(ItemTable::misc);
    made.codes(List::states, {"state", "cstate1", "cstate2"})
        .codes(List::itemstatcost, {"stat1", "stat2", "stat3"})
        .string_keys(LookupKind::string_key, {"spelldescstr"})
        .formulas(FormulaStore::itemscode, {"calc1", "calc2", "calc3", "len", "spelldesccalc"})
        .by_module(LookupKind::number, {"rarity"})
        .also_written("rarity", {"999"});
    return made;
  }();
  static const TableDeclaration declared = item_declaration(
      ItemTable::misc, lookups,
      {
          .not_used_columns = {"*name", "throwable", "szFlavorText", "Source Art", "Game Art", "special"},
          .accepted_columns = {"name", "*eol"},
      });
  return declared;
}

// The rarity 999 and namestr; the index columns are answered by the declaration's lookups.
CellHandler resolve_own(std::string_view header) {
  if (header == "rarity") {
    return cell_of([](const Record& record, std::string& cell) {
      if (record.u8(kRarityOffset) != kRarity999) return false;
      cell = "999";
      return true;
    });
  }
  return item_column(header);
}

int handle(const RunDirs& dirs, int phase) {
  const TableDeclaration& table = declaration();
  switch (phase) {
    case 1: {
      run_dependencies({"armor", "weapons"});
      TableCallbacks callbacks = PROVIDER_CALLBACKS(List::misc);
      callbacks.override_column = code_collector(table.provides[0]);
      return convert_declared(dirs, table, std::move(callbacks));
    }
    case 2:
      run_dependencies({"itemtypes", "sounds", "states", "itemstatcost", "string"});
      return load_formula_store(FormulaStore::itemscode, dirs);
    case 5: {
      TableCallbacks callbacks;
      callbacks.override_column = resolved_by(*table.lookups, resolve_own);
      // "name" is the generated key "mi" + the record's position; "*eol" ends every row with 0.
      callbacks.fill_unlisted_column =
          fill_columns({record_index_key("name", "mi", KeySource::always), end_of_line_writer("*eol")});
      return convert_declared(dirs, table, std::move(callbacks));
    }
    default: return 1;
  }
}

}  // namespace

DECLARE_TABLE(misc, declaration);
REGISTER_MODULE(misc, handle);
