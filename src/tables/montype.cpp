// montype: the monster types, one record per type. The compiled table keeps no type name, so
// every record gets the key "mt" + its position; the keys form the montype list that monstats
// and monumod refer to. equiv1-equiv3 name broader types by position, strsing/strplur are
// string indexes of the type's singular and plural names.
#include "base/registry.h"
#include "engine/conversion.h"
#include "engine/module_kit.h"
#include "lookups/declaration.h"
#include "tables/monster_support.h"

namespace {

constexpr int32_t kRecordSize = 12;

const Layout& layout() {
  static const Layout columns = {
      {"equiv1", 2, FT_UINT16, 2}, {"equiv2", 4, FT_UINT16, 2},  {"equiv3", 6, FT_UINT16, 2},
      {"strsing", 8, FT_UINT16, 2}, {"strplur", 10, FT_UINT16, 2},
  };
  return columns;
}

const LookupColumns kLookups = {
    list_column("equiv1", 2, FT_UINT16, List::montype), list_column("equiv2", 4, FT_UINT16, List::montype),
    list_column("equiv3", 6, FT_UINT16, List::montype), string_key_column("strsing", 8, FT_UINT16),
    string_key_column("strplur", 10, FT_UINT16),
};

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "montype",
      .table = "montype",
      .record_size = kRecordSize,
      .layout = &layout(),
      .lookups = &kLookups,
      .accepted_columns = {"type", "*eol"},
      .provides = {{List::montype, "type", ListCodes::generated}},
  };
  return declared;
}

int handle(const RunDirs& dirs, int phase) {
  const TableDeclaration& table = declaration();
  const std::string_view key_column = table.provides[0].column;
  // Phase 1 collects the list: its callbacks start the list again.
  TableCallbacks callbacks = phase == 1 ? PROVIDER_CALLBACKS(List::montype) : TableCallbacks{};
  switch (phase) {
    case 1:
      callbacks.fill_unlisted_column = position_keys(key_column, "mt", "*eol", &code_list(List::montype));
      return convert_declared(dirs, table, std::move(callbacks));
    case 2:
      run_dependency("string");
      run_dependency("montype");
      return 1;
    case 5:
      if (copy_text_table(dirs, "monname") == 0) return 0;
      callbacks.override_column = resolved_by(*table.lookups);
      callbacks.fill_unlisted_column = position_keys(key_column, "mt", "*eol");
      return convert_declared(dirs, table, std::move(callbacks));
    default: return 1;
  }
}

}  // namespace

DECLARE_TABLE(montype, declaration);
REGISTER_MODULE(montype, handle);
