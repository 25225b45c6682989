// weapons: the base definitions of every weapon, in the shared 424-byte item record. A
// provider: phase 1 collects each record's item code into the weapons list from the "code"
// column; phase 5 copies the text-only weaponclass table and writes item types, sounds, hit
// classes and the name string back as text.
#include "driver/log.h"
#include "driver/registry.h"
#include "engine/global.h"
#include "engine/module_kit.h"
#include "tables/item_layout.h"
#include "lookups/lookup_columns.h"

namespace {

const NameList kNotUsedColumns = {"OpenBetaGfx", "special", "quivered", "Source Art", "Game Art"};
const NameList kAcceptedColumns = {"name"};

const LookupColumns& lookups() {
  static const LookupColumns columns = {list_column("hit class", 316, FT_UINT8, List::hitclass)};
  return columns;
}

void allocate_list(uint32_t records) {
  if (!allocate_code_list(List::weapons, records)) {
    LOG_ERROR_LOCATION();
    log_printf("malloc fail with %u lines\r\n", records);
  }
}

// The "code" column keeps its own formatting; meeting it collects the code.
bool collect_code(const Record& record, std::string_view header, std::string_view, std::string&) {
  if (header == "code") collect_item_code(List::weapons, record);
  return false;
}

// The "name" column shows the record's item code.
bool write_name(const Record& record, std::string_view header, uint32_t, std::string_view, std::string& cell) {
  if (header != "name") return false;
  cell.assign(item_code(record));
  return true;
}

bool resolve_column(const Record& record, std::string_view header, std::string_view, std::string& cell) {
  return lookups().resolve(record, header, cell) || resolve_item_column(record, header, cell);
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: {
      code_list(List::weapons).reset_count();
      TableCallbacks callbacks;
      callbacks.override_column = collect_code;
      callbacks.on_record_count = allocate_list;
      callbacks.release_list = [] { code_list(List::weapons).release(); };
      callbacks.not_used_columns = kNotUsedColumns;
      callbacks.accepted_columns = kAcceptedColumns;
      return convert_table(dirs, "weapons", kItemRecordSize, item_layout(ItemTable::weapons), &callbacks);
    }
    case 2:
      for (const char* dependency : {"sounds", "string", "itemtypes", "hitclass"}) run_dependency(dependency);
      return 1;
    case 5: {
      copy_text_table(dirs, "weaponclass");
      TableCallbacks callbacks;
      callbacks.override_column = resolve_column;
      callbacks.fill_unlisted_column = write_name;
      callbacks.not_used_columns = kNotUsedColumns;
      callbacks.accepted_columns = kAcceptedColumns;
      return convert_table(dirs, "weapons", kItemRecordSize, item_layout(ItemTable::weapons), &callbacks);
    }
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(weapons, handle);
