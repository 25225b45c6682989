// pettype: the kinds of pets (summons and hirelings), one record per kind, with six yes/no
// flags in byte 4 and the icons shown for the pet. The key column "pet type" is "pt" + the
// record's idx; the pettype list holds each key at position idx, for skills. "name" is a
// string index.
#include "base/registry.h"
#include "engine/conversion.h"
#include "engine/module_kit.h"
#include "lookups/declaration.h"
#include "tables/monster_support.h"

namespace {

constexpr int32_t kRecordSize = 224;
constexpr uint32_t kFlags = 4;

const Layout& layout() {
  static const Layout columns = [] {
    Layout made;
    made.add("idx", 0, FT_UINT32, 4);
    add_flag_columns(made,
                     {{"drawhp", kFlags, 5}, {"automap", kFlags, 4}, {"unsummon", kFlags, 3},
                      {"partysend", kFlags, 2}, {"range", kFlags, 1}, {"warp", kFlags, 0}},
                     1);
    made.add("name", 12, FT_UINT16, 2);
    made.add("group", 8, FT_UINT16, 2);
    made.add("basemax", 10, FT_UINT16, 2);
    made.add("icontype", 14, FT_UINT8, 1);
    made.add("baseicon", 15, FT_STRING, 32);
    add_numbered(made, "micon", 1, 4, 47, 32, FT_STRING, 32);
    add_numbered(made, "mclass", 1, 4, 178, 2, FT_UINT16, 2);
    return made;
  }();
  return columns;
}

std::string pet_key(const Record& record) { return generated_key("pt", record.u32(0)); }

// Phase 1: the key, also placed into the list at the record's idx.
bool collect_key(const Record& record, std::string_view header, uint32_t, std::string_view, std::string& cell) {
  if (header == "eol") return zero_cell(cell);
  if (header != "pet type") return false;
  cell = pet_key(record);
  code_list(List::pettype).place(record.u32(0), cell);
  return true;
}

bool write_key(const Record& record, std::string_view header, uint32_t, std::string_view, std::string& cell) {
  if (header != "pet type") return false;
  cell = pet_key(record);
  return true;
}

const LookupColumns kLookups = {string_key_column("name", 12, FT_UINT16)};

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "pettype",
      .table = "pettype",
      .record_size = kRecordSize,
      .layout = &layout(),
      .lookups = &kLookups,
      .accepted_columns = {"pet type", "eol"},
      .provides = {{List::pettype, "pet type", ListCodes::generated}},
  };
  return declared;
}

int handle(const RunDirs& dirs, int phase) {
  // Phase 1 collects the list: its callbacks start the list again.
  const TableDeclaration& table = declaration();
  TableCallbacks callbacks = phase == 1 ? PROVIDER_CALLBACKS(List::pettype) : TableCallbacks{};
  switch (phase) {
    case 1:
      callbacks.fill_unlisted_column = collect_key;
      return convert_declared(dirs, table, std::move(callbacks));
    case 2:
      run_dependency("string");
      return 1;
    case 5:
      callbacks.override_column = resolved_by(*table.lookups);
      callbacks.format_custom = format_flags_only;
      callbacks.fill_unlisted_column = write_key;
      return convert_declared(dirs, table, std::move(callbacks));
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(pettype, handle);
DECLARE_TABLE(pettype, declaration);
