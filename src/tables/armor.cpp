// armor: the base definitions of every armor item (body armor, helms, shields, belts, boots,
// gloves), in the shared 424-byte item record. A provider: phase 1 collects each record's item
// code into the armor list while it writes the code into the "name" column; phase 5 writes
// item types, sounds and the name string back as text.
#include <functional>

#include "driver/log.h"
#include "driver/registry.h"
#include "engine/global.h"
#include "tables/item_layout.h"
#include "lookups/lookup_columns.h"

namespace {

const NameList kNotUsedColumns = {"OpenBetaGfx", "spelloffset", "throwable", "quivered", "Source Art", "Game Art"};
const NameList kAcceptedColumns = {"name"};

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

void allocate_list(uint32_t records) {
  if (!allocate_code_list(List::armor, records)) {
    LOG_ERROR_LOCATION();
    log_printf("malloc fail with %u lines\r\n", records);
  }
}

// The "name" column shows the record's item code.
bool write_name(const Record& record, std::string_view header, uint32_t, std::string_view, std::string& cell) {
  if (header != "name") return false;
  cell.assign(item_code(record));
  return true;
}

bool collect_name(const Record& record, std::string_view header, uint32_t index, std::string_view template_cell,
                  std::string& cell) {
  if (!write_name(record, header, index, template_cell, cell)) return false;
  collect_item_code(List::armor, record);
  return true;
}

bool resolve_column(const Record& record, std::string_view header, std::string_view, std::string& cell) {
  if (header == "mindam" || header == "maxdam") return g_damage.show(header, cell);
  return resolve_item_column(record, header, cell);
}

int handle(const RunDirs& dirs, int phase) {
  g_damage.clear();
  switch (phase) {
    case 1: {
      code_list(List::armor).reset_count();
      TableCallbacks callbacks;
      callbacks.fill_unlisted_column = collect_name;
      callbacks.on_record_count = allocate_list;
      callbacks.release_list = [] { code_list(List::armor).release(); };
      callbacks.not_used_columns = kNotUsedColumns;
      callbacks.accepted_columns = kAcceptedColumns;
      return convert_table(dirs, "armor", kItemRecordSize, item_layout(ItemTable::armor), &callbacks);
    }
    case 2:
      for (const char* dependency : {"sounds", "string", "itemtypes"}) run_dependency(dependency);
      return 1;
    case 5: {
      TableCallbacks callbacks;
      callbacks.override_column = resolve_column;
      callbacks.fill_unlisted_column = write_name;
      callbacks.not_used_columns = kNotUsedColumns;
      callbacks.accepted_columns = kAcceptedColumns;
      return convert_table(dirs, "armor", kItemRecordSize, item_layout(ItemTable::armor), &callbacks);
    }
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(armor, handle);
