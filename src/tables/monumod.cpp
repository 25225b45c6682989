// monumod: the modifiers a unique or champion monster can be given, one record per modifier.
// The key column "uniquemod" is "mu" + the modifier's id; exclude1/exclude2 name monster types
// (the montype list) the modifier is never given to. Converted once, with every list known.
#include "base/registry.h"
#include "engine/conversion.h"
#include "engine/module_kit.h"
#include "lookups/declaration.h"
#include "tables/monster_support.h"

namespace {

constexpr int32_t kRecordSize = 32;

const Layout& layout() {
  static const Layout columns = {
      {"id", 0, FT_UINT32, 4},         {"version", 4, FT_UINT16, 2},    {"enabled", 6, FT_UINT8, 1},
      {"xfer", 7, FT_UINT8, 1},        {"champion", 8, FT_UINT8, 1},    {"fPick", 9, FT_UINT8, 1},
      {"exclude1", 10, FT_UINT16, 2},  {"exclude2", 12, FT_UINT16, 2},  {"cpick", 14, FT_UINT16, 2},
      {"cpick (N)", 16, FT_UINT16, 2}, {"cpick (H)", 18, FT_UINT16, 2}, {"upick", 20, FT_UINT16, 2},
      {"upick (N)", 22, FT_UINT16, 2}, {"upick (H)", 24, FT_UINT16, 2}, {"constants", 28, FT_UINT32, 4},
  };
  return columns;
}

bool fill_key(const Record& record, std::string_view header, uint32_t, std::string_view, std::string& cell) {
  if (header == "*eol") return zero_cell(cell);
  if (header != "uniquemod") return false;
  cell = generated_key("mu", record.u32(0));
  return true;
}

const LookupColumns kLookups = LookupColumns(layout()).codes(List::montype, {"exclude1", "exclude2"});

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "monumod",
      .table = "monumod",
      .record_size = kRecordSize,
      .layout = &layout(),
      .lookups = &kLookups,
      .accepted_columns = {"uniquemod", "*eol"},
      .not_used_columns = {"fInit", "*constant desc"},
  };
  return declared;
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 2:
      run_dependency("montype");
      return 1;
    case 5: {
      const TableDeclaration& table = declaration();
      TableCallbacks callbacks;
      callbacks.override_column = resolved_by(*table.lookups);
      callbacks.fill_unlisted_column = fill_key;
      return convert_declared(dirs, table, std::move(callbacks));
    }
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(monumod, handle);
DECLARE_TABLE(monumod, declaration);
