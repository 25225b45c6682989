// overlay: the graphic overlays drawn over units (auras, casting effects, ...). The "overlay"
// column gets the generated key "ol" + record position, which the list holds too.
#include "base/registry.h"
#include "engine/conversion.h"
#include "engine/module_kit.h"
#include "lookups/declaration.h"
#include "lookups/key_table.h"

namespace {

// Bytes 0-1 and 130-131 belong to no column.
const Layout& layout() {
  // Offsets are written out by hand, and from Filename on each field starts where the one before
  // it ends: Filename covers bytes 2-65, so version is at 66 and Frames at 68. A changed width
  // therefore shifts every later offset.
  static const Layout columns = {
      {"Filename", 2, FT_STRING, 64},   {"version", 66, FT_UINT16, 2},   {"Frames", 68, FT_UINT32, 4},
      {"PreDraw", 72, FT_UINT32, 4},    {"1ofN", 76, FT_UINT32, 4},      {"Dir", 80, FT_UINT8, 1},
      {"Open", 81, FT_UINT8, 1},        {"Beta", 82, FT_UINT16, 2},      {"Xoffset", 84, FT_INT32, 4},
      {"Yoffset", 88, FT_INT32, 4},     {"Height1", 92, FT_INT32, 4},    {"Height2", 96, FT_INT32, 4},
      {"Height3", 100, FT_INT32, 4},    {"Height4", 104, FT_INT32, 4},   {"AnimRate", 108, FT_UINT32, 4},
      {"InitRadius", 112, FT_UINT32, 4}, {"Radius", 116, FT_UINT32, 4},  {"LoopWaitTime", 120, FT_UINT32, 4},
      {"Trans", 124, FT_UINT8, 1},      {"Red", 125, FT_UINT8, 1},       {"Green", 126, FT_UINT8, 1},
      {"Blue", 127, FT_UINT8, 1},       {"NumDirections", 128, FT_UINT8, 1}, {"LocalBlood", 129, FT_UINT8, 1},
  };
  return columns;
}

const TableDeclaration& declaration() {
  // The "overlay" column has no field in the layout, so it is named as accepted here and gets its
  // text from collect_overlay. The record size of 132 counts the two bytes after LocalBlood (129)
  // that no column covers.
  static const TableDeclaration declared = {
      .module = "overlay",
      .table = "overlay",
      .record_size = 132,
      .layout = &layout(),
      .lookups = nullptr,
      .accepted_columns = {"overlay"},
      .not_used_columns = {"Character"},
      .provides = {{List::overlay, "overlay", ListCodes::generated}},
  };
  return declared;
}

// Appends instead of placing at an index, so entry i matches "ol" + i only while records arrive in
// order and each one reaches this column once. Any other header returns false with the cell and
// the list untouched.
bool collect_overlay(const Record&, std::string_view header, uint32_t record_index, std::string_view,
                     std::string& cell) {
  if (header != "overlay") return false;
  cell = generated_key("ol", record_index);
  code_list(List::overlay).append(cell);
  return true;
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: {
      // These callbacks also set up and release the overlay list, so collect_overlay is added to
      // them rather than to an empty set.
      TableCallbacks callbacks = PROVIDER_CALLBACKS(List::overlay);
      callbacks.fill_unlisted_column = collect_overlay;
      return convert_declared(dirs, declaration(), std::move(callbacks));
    }
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(overlay, handle);
DECLARE_TABLE(overlay, declaration);
