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

const ItemNames kNames = {
    .not_used_columns = {"*name", "throwable", "szFlavorText", "Source Art", "Game Art", "special"},
    .accepted_columns = {"name", "*eol"},
};

constexpr uint32_t kRarityOffset = 252;
// A rarity byte of 231 stands for the rarity 999.
constexpr uint8_t kRarity999 = 231;

const LookupColumns& lookups() {
  static const LookupColumns columns = {
      list_column("state", 152, FT_UINT16, List::states),
      list_column("cstate1", 154, FT_UINT16, List::states),
      list_column("cstate2", 156, FT_UINT16, List::states),
      list_column("stat1", 158, FT_UINT16, List::itemstatcost),
      list_column("stat2", 160, FT_UINT16, List::itemstatcost),
      list_column("stat3", 162, FT_UINT16, List::itemstatcost),
      string_key_column("spelldescstr", 182, FT_UINT16),
      formula_column("calc1", 164, FormulaStore::itemscode),
      formula_column("calc2", 168, FormulaStore::itemscode),
      formula_column("calc3", 172, FormulaStore::itemscode),
      formula_column("len", 176, FormulaStore::itemscode),
      formula_column("spelldesccalc", 184, FormulaStore::itemscode),
  };
  return columns;
}

CellHandler resolve_column(std::string_view header) {
  if (header == "rarity") {
    return cell_of([](const Record& record, std::string& cell) {
      if (record.u8(kRarityOffset) != kRarity999) return false;
      cell = "999";
      return true;
    });
  }
  return first_answer({lookups().handler(header), item_column(header)});
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: {
      run_dependencies({"armor", "weapons"});
      TableCallbacks callbacks = PROVIDER_CALLBACKS(List::misc);
      callbacks.override_column = code_collector(List::misc);
      return convert_items(dirs, ItemTable::misc, kNames, std::move(callbacks));
    }
    case 2:
      run_dependencies({"itemtypes", "sounds", "states", "itemstatcost", "string"});
      return load_formula_store(FormulaStore::itemscode, dirs);
    case 5: {
      TableCallbacks callbacks;
      callbacks.override_column = resolve_column;
      // "name" is the generated key "mi" + the record's position; "*eol" ends every row with 0.
      callbacks.fill_unlisted_column =
          fill_columns({record_index_key("name", "mi", KeySource::always), end_of_line_writer("*eol")});
      return convert_items(dirs, ItemTable::misc, kNames, std::move(callbacks));
    }
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(misc, handle);
