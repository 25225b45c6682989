// objgroup: the groups of objects placed together on a level, up to eight object ids with
// their density and chance. The records keep no row names: "GroupName" gets "og" + the
// record's position and "Offset" a running number that starts at 0 when the program starts.
#include "base/registry.h"
#include "engine/conversion.h"
#include "engine/module_kit.h"
#include "lookups/declaration.h"

namespace {

const Layout& layout() {
  static const Layout columns = [] {
    Layout l;
    add_numbered(l, "ID", 0, 7, 0, 4, FT_UINT32, 4);
    add_numbered(l, "DENSITY", 0, 7, 32, 1, FT_UINT8, 1);
    add_numbered(l, "PROB", 0, 7, 40, 1, FT_UINT8, 1);
    l.add("SHRINES", 48, FT_UINT8, 1);
    l.add("WELLS", 49, FT_UINT8, 1);
    return l;
  }();
  return columns;
}

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "objgroup",
      .table = "objgroup",
      .record_size = 52,
      .layout = &layout(),
      .lookups = nullptr,
      .accepted_columns = {"GroupName", "Offset"},
  };
  return declared;
}

// Run-wide: phase 1 runs once per run, so the records are numbered 0, 1, 2, ...
uint32_t g_next_offset = 0;

bool fill_keys(const Record&, std::string_view header, uint32_t record_index, std::string_view, std::string& cell) {
  if (header == "Offset") {
    cell = std::to_string(g_next_offset++);
    return true;
  }
  if (header == "GroupName") {
    cell = generated_key("og", record_index);
    return true;
  }
  return false;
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

REGISTER_MODULE(objgroup, handle);
REGISTER_TURN_STATE(objgroup, g_next_offset);
DECLARE_TABLE(objgroup, declaration);
