// belts: the belt layouts, the number of potion boxes of a belt and each box's place on the
// screen. Rows are named "bl" + a running number; the template's names are not used.
#include "base/registry.h"
#include "engine/module_kit.h"
#include "lookups/declaration.h"

namespace {

constexpr uint32_t kBoxes = 16;

// Bytes 0-3 belong to no column; box n (1 to 16) lies at 8 + 16 * (n - 1).
const Layout& layout() {
  static const Layout columns = [] {
    Layout made = {{"numboxes", 4, FT_UINT32, 4}};
    for (uint32_t n = 1; n <= kBoxes; ++n) {
      const uint32_t at = 8 + 16 * (n - 1);
      const std::string box = numbered_header("box", n);
      made.add(box + "left", at, FT_UINT32, 4);
      made.add(box + "right", at + 4, FT_UINT32, 4);
      made.add(box + "top", at + 8, FT_UINT32, 4);
      made.add(box + "bottom", at + 12, FT_UINT32, 4);
    }
    return made;
  }();
  return columns;
}

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "belts",
      .table = "belts",
      .record_size = 264,
      .layout = &layout(),
      .accepted_columns = {"name", "*EOL"},
      .not_used_columns = {"boxwidth", "boxheight"},
  };
  return declared;
}

uint32_t g_belt_number = 0;  // numbers the "name" cells of one conversion

bool fill_name_and_eol(const Record&, std::string_view header, uint32_t, std::string_view, std::string& cell) {
  if (header == "name") {
    cell = generated_key("bl", g_belt_number++);
    return true;
  }
  if (header == "*EOL") {
    cell.assign(1, '0');
    return true;
  }
  return false;
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: {
      g_belt_number = 0;
      TableCallbacks callbacks;
      callbacks.fill_unlisted_column = fill_name_and_eol;
      return convert_declared(dirs, declaration(), std::move(callbacks));
    }
    default: return 1;
  }
}

}  // namespace

DECLARE_TABLE(belts, declaration);
REGISTER_MODULE(belts, handle);
