// lvltypes: the tile files of every level type (up to 32) and the act it belongs to. The
// records keep no row names: "Name" gets "lt" + the record's position and "Id" a running number
// that starts at 0 with every conversion.
#include "base/registry.h"
#include "engine/conversion.h"
#include "engine/module_kit.h"
#include "tables/level_building.h"

namespace {

const Layout& layout() {
  static const Layout columns = [] {
    Layout l;
    add_numbered(l, "File ", 1, 32, 0, 60, FT_STRING, 60);
    l.add("Act", 1920, FT_UINT32, 4);
    l.add("Expansion", 1924, FT_UINT32, 4);
    return l;
  }();
  return columns;
}

const TableDeclaration& declaration() {
  static const TableDeclaration declared = level_building_declaration("lvltypes", "lvltypes", 1928, layout(), {"Id"});
  return declared;
}

int32_t g_next_id = 0;

// "Id" numbers the records of this conversion; every other column as the name key answers it.
FillUnlisted with_running_id(FillUnlisted name_key) {
  return [name_key = std::move(name_key)](std::string_view header) -> CellHandler {
    if (header != "Id") return name_key.handler(header);
    return [](const Record&, uint32_t, std::string_view, std::string& cell) {
      cell = std::to_string(g_next_id++);
      return true;
    };
  };
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: {
      TableCallbacks callbacks = level_building_callbacks("lt");
      callbacks.fill_unlisted_column = with_running_id(std::move(callbacks.fill_unlisted_column));
      g_next_id = 0;
      return convert_declared(dirs, declaration(), std::move(callbacks));
    }
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(lvltypes, handle);
DECLARE_TABLE(lvltypes, declaration);
