// armor: the base definitions of every armor item (body armor, helms, shields, belts, boots,
// gloves), in the shared 424-byte item record. A provider: phase 1 collects each record's item
// code into the armor list while it writes the code into the "name" column; phase 5 writes
// item types, sounds and the name string back as text.
#include <functional>

#include "base/registry.h"
#include "lookups/key_table.h"
#include "tables/item_layout.h"
#include "tables/item_refs.h"

namespace {

const TableDeclaration& declaration() {
  static const LookupColumns lookups = item_lookups(ItemTable::armor);
  static const TableDeclaration declared = item_declaration(
      ItemTable::armor, lookups,
      {
          .not_used_columns = {"OpenBetaGfx", "spelloffset", "throwable", "quivered", "Source Art", "Game Art"},
          .accepted_columns = {"name"},
      });
  return declared;
}

// The "mindam" and "maxdam" columns each have a toggle: within a row the first such column
// shows the record's number, a second one shows "0", a third the number again. Both toggles
// start clear in every row.
class DamageToggles {
 public:
  void clear() {
    mindam_ = false;
    maxdam_ = false;
    last_column_ = nullptr;
  }
  // For "mindam" and "maxdam": true with "0" in cell when the column's toggle was set, false
  // (the number is shown) when it was clear.
  bool show(std::string_view header, std::string& cell) {
    // Header cells reach the callbacks as views into the template's header line, in column
    // order, so a damage column that does not lie after the last one met begins a new row.
    if (last_column_ != nullptr && !std::less<const char*>()(last_column_, header.data())) clear();
    last_column_ = header.data();
    bool& toggle = header == "mindam" ? mindam_ : maxdam_;
    toggle = !toggle;
    if (toggle) return false;
    cell.assign(1, '0');
    return true;
  }

 private:
  bool mindam_ = false;
  bool maxdam_ = false;
  const char* last_column_ = nullptr;
};

DamageToggles g_damage;

// The damage columns and namestr; the index columns are answered by the declaration's lookups.
CellHandler resolve_own(std::string_view header) {
  if (header == "mindam" || header == "maxdam") {
    return [header](const Record&, uint32_t, std::string_view, std::string& cell) { return g_damage.show(header, cell); };
  }
  return item_column(header);
}

int handle(const RunDirs& dirs, int phase) {
  const TableDeclaration& table = declaration();
  g_damage.clear();
  switch (phase) {
    case 1: {
      // The item code is collected while it is written into the "name" column.
      TableCallbacks callbacks = PROVIDER_CALLBACKS(List::armor);
      callbacks.fill_unlisted_column = code_as_name(table.provides[0].list);
      return convert_declared(dirs, table, std::move(callbacks));
    }
    case 2: run_dependencies({"sounds", "string", "itemtypes"}); return 1;
    case 5: {
      TableCallbacks callbacks;
      callbacks.override_column = resolved_by(*table.lookups, resolve_own);
      callbacks.fill_unlisted_column = code_as_name();
      return convert_declared(dirs, table, std::move(callbacks));
    }
    default: return 1;
  }
}

}  // namespace

DECLARE_TABLE(armor, declaration);
REGISTER_MODULE(armor, handle);
