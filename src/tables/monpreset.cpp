// monpreset: the monsters placed in each act's preset areas, one record per placement. Byte 1
// says what the Place index names: 0 a monster placement (monplace list), 1 a monster class
// (the monster key list), 2 a super unique (superuniques list). Converted once, with every
// list known.
#include "base/registry.h"
#include "engine/conversion.h"
#include "engine/module_kit.h"
#include "lookups/code_list.h"
#include "lookups/declaration.h"
#include "tables/lookup_columns.h"

namespace {

constexpr int32_t kRecordSize = 4;
constexpr uint32_t kPlaceKind = 1;

const Layout& layout() {
  static const Layout columns = {{"Act", 0, FT_UINT8, 1}, {"Place", 2, FT_UINT16, 2}};
  return columns;
}

// Place names a placement, a monster class or a super unique, by byte 1 (resolve_place).
const LookupColumns kLookups = LookupColumns(layout()).by_module(LookupKind::monster_place, {"Place"});

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "monpreset",
      .table = "monpreset",
      .record_size = kRecordSize,
      .layout = &layout(),
      .lookups = &kLookups,
  };
  return declared;
}

bool resolve_place(const Record& record, std::string& cell) {
  const uint16_t place = record.u16(2);
  switch (record.u8(kPlaceKind)) {
    case 0: cell.assign(code_text(List::monplace, place)); break;
    case 1: cell.assign(code_text(List::monstats, place)); break;
    case 2: cell.assign(code_text(List::superuniques, place)); break;
    default: cell.clear(); break;
  }
  return true;
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 2:
      run_dependency("monstats");
      run_dependency("monplace");
      run_dependency("superuniques");
      return 1;
    case 5: {
      TableCallbacks callbacks;
      callbacks.override_column = one_column("Place", resolve_place);
      return convert_declared(dirs, declaration(), std::move(callbacks));
    }
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(monpreset, handle);
DECLARE_TABLE(monpreset, declaration);
