// misc: the base definitions of every item that is neither armor nor weapon (potions, gems,
// runes, charms, jewellery, books, quest items), in the shared 424-byte item record. A
// provider: phase 1 first makes sure the armor and weapons lists exist (the item index runs
// over weapons, armor and misc), then collects each record's item code into the misc list from
// the "code" column; phase 5 writes item types, sounds, states, stats, string keys and the
// item formulas back as text and names each row "mi" + its position.
#include "driver/log.h"
#include "driver/registry.h"
#include "engine/global.h"
#include "engine/module_kit.h"
#include "formula/formula_store.h"
#include "tables/item_layout.h"
#include "lookups/lookup_columns.h"

namespace {

const NameList kNotUsedColumns = {"*name", "throwable", "szFlavorText", "Source Art", "Game Art", "special"};
const NameList kAcceptedColumns = {"name", "*eol"};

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

void allocate_list(uint32_t records) {
  if (!allocate_code_list(List::misc, records)) {
    LOG_ERROR_LOCATION();
    log_printf("malloc fail with %u lines\r\n", records);
  }
}

// The "code" column keeps its own formatting; meeting it collects the code.
bool collect_code(const Record& record, std::string_view header, std::string_view, std::string&) {
  if (header == "code") collect_item_code(List::misc, record);
  return false;
}

// "name" is the generated key "mi" + the record's position; "*eol" ends every row with 0.
bool write_name(const Record&, std::string_view header, uint32_t record_index, std::string_view, std::string& cell) {
  if (header == "name") {
    cell = generated_key("mi", record_index);
    return true;
  }
  if (header == "*eol") {
    cell.assign(1, '0');
    return true;
  }
  return false;
}

bool resolve_column(const Record& record, std::string_view header, std::string_view, std::string& cell) {
  if (header == "rarity") {
    if (record.u8(kRarityOffset) != kRarity999) return false;
    cell = "999";
    return true;
  }
  return lookups().resolve(record, header, cell) || resolve_item_column(record, header, cell);
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: {
      run_dependency("armor");
      run_dependency("weapons");
      code_list(List::misc).reset_count();
      TableCallbacks callbacks;
      callbacks.override_column = collect_code;
      callbacks.on_record_count = allocate_list;
      callbacks.release_list = [] { code_list(List::misc).release(); };
      callbacks.not_used_columns = kNotUsedColumns;
      callbacks.accepted_columns = kAcceptedColumns;
      return convert_table(dirs, "misc", kItemRecordSize, item_layout(ItemTable::misc), &callbacks);
    }
    case 2:
      for (const char* dependency : {"itemtypes", "sounds", "states", "itemstatcost", "string"}) {
        run_dependency(dependency);
      }
      return load_formula_store(FormulaStore::itemscode, dirs);
    case 5: {
      TableCallbacks callbacks;
      callbacks.override_column = resolve_column;
      callbacks.fill_unlisted_column = write_name;
      callbacks.not_used_columns = kNotUsedColumns;
      callbacks.accepted_columns = kAcceptedColumns;
      return convert_table(dirs, "misc", kItemRecordSize, item_layout(ItemTable::misc), &callbacks);
    }
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(misc, handle);
