// monlvl: how monster values grow with the area level, one record per level. For each value
// (AC, TH, HP, DM, XP) there are the plain and the ladder ("L-") columns, each for the three
// difficulties. The "Level" column is not compiled: it gets "mv" + a counter that runs for the
// whole program run.
#include <array>

#include "base/registry.h"
#include "engine/conversion.h"
#include "engine/module_kit.h"
#include "lookups/declaration.h"

namespace {

constexpr int32_t kRecordSize = 120;

const Layout& layout() {
  static const Layout columns = [] {
    Layout made;
    uint32_t offset = 0;
    for (const std::string_view value : {"AC", "TH", "HP", "DM", "XP"}) {
      for (const std::string_view ladder : {"", "L-"}) {
        for (const std::string_view difficulty : {"", "(N)", "(H)"}) {
          made.add(std::string(ladder) + std::string(value) + std::string(difficulty), offset, FT_UINT32, 4);
          offset += 4;
        }
      }
    }
    return made;
  }();
  return columns;
}

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "monlvl",
      .table = "monlvl",
      .record_size = kRecordSize,
      .layout = &layout(),
      .lookups = nullptr,
      .accepted_columns = {"Level"},
  };
  return declared;
}

// Level cells written so far in this run; never reset.
uint32_t g_level_keys = 0;

bool fill_level(const Record&, std::string_view header, uint32_t, std::string_view, std::string& cell) {
  if (header != "Level") return false;
  cell = generated_key("mv", g_level_keys++);
  return true;
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: {
      TableCallbacks callbacks;
      callbacks.fill_unlisted_column = fill_level;
      return convert_declared(dirs, declaration(), std::move(callbacks));
    }
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(monlvl, handle);
REGISTER_TURN_STATE(monlvl, g_level_keys);
DECLARE_TABLE(monlvl, declaration);
