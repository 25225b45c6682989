// monequip: the items monster classes are shown wearing, one record per class and level.
// "monster" is a monster class (the monster key list; 65535 marks the closing row), loc1-loc3
// body locations (bodylocs list), item1-item3 plain item codes. Converted once, with every
// list known.
#include "driver/registry.h"
#include "engine/global.h"
#include "tables/monster_support.h"

namespace {

constexpr int32_t kRecordSize = 28;
constexpr uint16_t kEndMarker = 65535;

const Layout& layout() {
  static const Layout columns = [] {
    Layout made = {{"monster", 0, FT_UINT16, 2}, {"level", 2, FT_UINT16, 2}, {"oninit", 4, FT_UINT32, 4}};
    for (uint32_t n = 1; n <= 3; ++n) made.add("item" + std::to_string(n), 8 + 4 * (n - 1), FT_STRING, 4);
    for (uint32_t n = 1; n <= 3; ++n) made.add("loc" + std::to_string(n), 20 + (n - 1), FT_UINT8, 1);
    for (uint32_t n = 1; n <= 3; ++n) made.add("mod" + std::to_string(n), 23 + (n - 1), FT_UINT8, 1);
    return made;
  }();
  return columns;
}

bool resolve(const Record& record, std::string_view header, std::string_view, std::string& cell) {
  if (header == "monster") {
    const uint16_t monster = record.u16(0);
    if (monster != kEndMarker) return list_cell(List::monstats, monster, cell);
    cell = "*end*  do not remove";
    return true;
  }
  if (header == "loc1") return list_cell(List::bodylocs, record.u8(20), cell);
  if (header == "loc2") return list_cell(List::bodylocs, record.u8(21), cell);
  if (header == "loc3") return list_cell(List::bodylocs, record.u8(22), cell);
  return false;
}

bool fill_eol(const Record&, std::string_view header, uint32_t, std::string_view, std::string& cell) {
  return header == "eol" && zero_cell(cell);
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
      callbacks.fill_unlisted_column = fill_eol;
      callbacks.accepted_columns = {"eol"};
      return convert_table(dirs, "monequip", kRecordSize, layout(), &callbacks);
    }
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(monequip, handle);
