// inventory: the inventory screen layouts, one record per screen: the inventory panel, its grid
// and the box of every equipment slot, each as a rectangle and a size. Rows are named "iv" +
// record index; the template's names are not used.
#include <array>

#include "base/registry.h"
#include "engine/module_kit.h"
#include "lookups/declaration.h"

namespace {

// Twelve groups of 20 bytes: Left, Right, Top, Bottom (int32), Width and Height (int8), and two
// bytes that belong to no column. The panel's and the grid's sizes carry names of their own.
struct Group {
  std::string_view prefix;
  std::string_view width_column;   // empty: prefix + "Width"
  std::string_view height_column;  // empty: prefix + "Height"
};
constexpr std::array<Group, 12> kGroups = {{
    {"inv", "gridX", "gridY"}, {"grid", "gridBoxWidth", "gridBoxHeight"}, {"rArm", "", ""}, {"torso", "", ""},
    {"lArm", "", ""},          {"head", "", ""},  {"neck", "", ""},  {"rHand", "", ""},
    {"lHand", "", ""},         {"belt", "", ""},  {"feet", "", ""},  {"gloves", "", ""},
}};

const Layout& layout() {
  static const Layout columns = [] {
    Layout made;
    for (uint32_t g = 0; g < kGroups.size(); ++g) {
      const Group& group = kGroups[g];
      const uint32_t at = 20 * g;
      const std::string prefix(group.prefix);
      made.add(prefix + "Left", at, FT_INT32, 4);
      made.add(prefix + "Right", at + 4, FT_INT32, 4);
      made.add(prefix + "Top", at + 8, FT_INT32, 4);
      made.add(prefix + "Bottom", at + 12, FT_INT32, 4);
      made.add(group.width_column.empty() ? prefix + "Width" : std::string(group.width_column), at + 16, FT_INT8, 1);
      made.add(group.height_column.empty() ? prefix + "Height" : std::string(group.height_column), at + 17, FT_INT8,
               1);
    }
    return made;
  }();
  return columns;
}

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "inventory",
      .table = "inventory",
      .record_size = 240,
      .layout = &layout(),
      .accepted_columns = {"class"},
  };
  return declared;
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: {
      TableCallbacks callbacks;
      callbacks.fill_unlisted_column = record_index_key("class", "iv", KeySource::always);
      return convert_declared(dirs, declaration(), std::move(callbacks));
    }
    default: return 1;
  }
}

}  // namespace

DECLARE_TABLE(inventory, declaration);
REGISTER_MODULE(inventory, handle);
