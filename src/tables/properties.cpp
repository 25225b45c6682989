// properties: the item property definitions, each a code and up to seven stat functions
// (setN, valN, funcN, statN). The table is a provider: its list is placed by the record's code,
// the entry for code K holding the key "pr" K, and every property index stored in the item
// tables (affix mods, unique and set props, gem and rune mods, cube mods) resolves through it.
#include "base/registry.h"
#include "engine/conversion.h"
#include "lookups/declaration.h"
#include "lookups/key_table.h"
#include "tables/lookup_columns.h"
#include "tables/item_refs.h"

namespace {

constexpr int32_t kRecordSize = 46;
constexpr uint32_t kFunctions = 7;
constexpr std::string_view kKeyPrefix = "pr";

// code at 0; setN at 1 + N, valN at 8 + 2N, funcN at 23 + N, statN at 30 + 2N (N = 1 ... 7).
const Layout& layout() {
  static const Layout columns = [] {
    Layout l;
    l.add("code", 0, FT_UINT16, 2);
    add_numbered(l, "set", 1, kFunctions, 2, 1, FT_UINT8, 1);
    add_numbered(l, "val", 1, kFunctions, 10, 2, FT_UINT16, 2);
    add_numbered(l, "func", 1, kFunctions, 24, 1, FT_UINT8, 1);
    add_numbered(l, "stat", 1, kFunctions, 32, 2, FT_UINT16, 2);
    return l;
  }();
  return columns;
}

std::string property_key(const Record& record) { return generated_key(kKeyPrefix, record.u16(0)); }

// Phase 1: the code cell is the property key, which also goes into the list at the code.
// A code the list has no room for (not below the record count) is not stored.
bool collect_code(const Record& record, std::string& cell) {
  cell = property_key(record);
  code_list(List::properties).place(record.u16(0), cell);
  return true;
}

// statN through the item stat list.
const LookupColumns kLookups = LookupColumns(layout()).codes(List::itemstatcost, numbered("stat", 1, kFunctions));

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "properties",
      .table = "properties",
      .record_size = kRecordSize,
      .layout = &layout(),
      .lookups = &kLookups,
      .accepted_columns = {"*eol"},
      .not_used_columns = {"*done", "*desc", "*param", "*min", "*max", "*notes"},
      .provides = {{List::properties, "code", ListCodes::generated, true, kKeyPrefix}},
  };
  return declared;
}

// Phase 5: the code cell again; statN is answered by the declaration's lookups.
bool write_code(const Record& record, std::string& cell) {
  cell = property_key(record);
  return true;
}

int handle(const RunDirs& dirs, int phase) {
  const TableDeclaration& table = declaration();
  const std::string_view code_column = table.provides[0].column;
  switch (phase) {
    case 1: {
      TableCallbacks callbacks = PROVIDER_CALLBACKS(List::properties);
      callbacks.override_column = one_column(code_column, collect_code);
      return convert_declared(dirs, table, std::move(callbacks));
    }
    case 2: run_dependencies({"itemstatcost"}); return 1;
    case 5: {
      TableCallbacks callbacks;
      callbacks.override_column = resolved_by(*table.lookups, one_column(code_column, write_code));
      callbacks.fill_unlisted_column = end_of_line_writer("*eol");
      return convert_declared(dirs, table, std::move(callbacks));
    }
    default: return 1;
  }
}

}  // namespace

DECLARE_TABLE(properties, declaration);
REGISTER_MODULE(properties, handle);
