// monequip: the items monster classes are shown wearing, one record per class and level.
// "monster" is a monster class (the monster key list; 65535 marks the closing row), loc1-loc3
// body locations (bodylocs list), item1-item3 plain item codes. Converted once, with every
// list known.
#include "base/registry.h"
#include "engine/conversion.h"
#include "engine/module_kit.h"
#include "lookups/declaration.h"
#include "tables/monster_support.h"

namespace {

constexpr int32_t kRecordSize = 28;
constexpr uint16_t kEndMarker = 65535;
// What the closing row's monster cell reads.
constexpr std::string_view kClosingRow = "*end*  do not remove";

const Layout& layout() {
  static const Layout columns = [] {
    Layout made = {{"monster", 0, FT_UINT16, 2}, {"level", 2, FT_UINT16, 2}, {"oninit", 4, FT_UINT32, 4}};
    add_numbered(made, "item", 1, 3, 8, 4, FT_STRING, 4);
    add_numbered(made, "loc", 1, 3, 20, 1, FT_UINT8, 1);
    add_numbered(made, "mod", 1, 3, 23, 1, FT_UINT8, 1);
    return made;
  }();
  return columns;
}

const LookupColumns kLookups =
    LookupColumns(layout())
        .codes(List::monstats, {"monster"})
        .also_written("monster", {kClosingRow})
        .codes(List::bodylocs, numbered("loc", 1, 3));

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "monequip",
      .table = "monequip",
      .record_size = kRecordSize,
      .layout = &layout(),
      .lookups = &kLookups,
      .accepted_columns = {"eol"},
  };
  return declared;
}

CellHandler resolve(std::string_view header) {
  if (header != "monster") return kLookups.handler(header);
  const CellHandler end_marker = cell_of([](const Record& record, std::string& cell) {
    if (record.u16(0) != kEndMarker) return false;
    cell = kClosingRow;
    return true;
  });
  return first_answer({end_marker, kLookups.handler(header)});
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 2:
      run_dependency("bodylocs");
      run_dependency("monstats");
      return 1;
    case 5: {
      TableCallbacks callbacks;
      callbacks.override_column = resolve;
      callbacks.fill_unlisted_column = end_of_line_writer("eol");
      return convert_declared(dirs, declaration(), std::move(callbacks));
    }
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(monequip, handle);
DECLARE_TABLE(monequip, declaration);
