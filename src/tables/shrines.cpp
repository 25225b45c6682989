// shrines: the shrine kinds, their effect arguments, duration, reset time and the phrase shown
// when one is used. The records keep no row names: "Shrine Type" and "Shrine name" both get
// "sr" + the record's position.
#include "base/registry.h"
#include "engine/conversion.h"
#include "engine/module_kit.h"
#include "lookups/declaration.h"

namespace {

const Layout& layout() {
  static const Layout columns = {
      {"Code", 0, FT_UINT32, 4},
      {"Arg0", 4, FT_UINT32, 4},
      {"Arg1", 8, FT_UINT32, 4},
      {"Duration in frames", 12, FT_UINT32, 4},
      {"reset time in minutes", 16, FT_UINT8, 1},
      {"rarity", 17, FT_UINT8, 1},
      {"view name", 18, FT_STRING, 32},
      {"niftyphrase", 50, FT_STRING, 32},
      {"effectclass", 178, FT_UINT16, 2},
      {"LevelMin", 180, FT_UINT16, 2},
  };
  return columns;
}

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "shrines",
      .table = "shrines",
      .record_size = 184,
      .layout = &layout(),
      .lookups = nullptr,
      .accepted_columns = {"Shrine Type", "Shrine name"},
      .not_used_columns = {"Effect"},
  };
  return declared;
}

bool fill_keys(const Record&, std::string_view header, uint32_t record_index, std::string_view, std::string& cell) {
  if (header != "Shrine Type" && header != "Shrine name") return false;
  cell = generated_key("sr", record_index);
  return true;
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: {
      TableCallbacks callbacks;
      callbacks.fill_unlisted_column = fill_keys;
      return convert_declared(dirs, declaration(), std::move(callbacks));
    }
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(shrines, handle);
DECLARE_TABLE(shrines, declaration);
