// experience: the experience each class needs for every character level, one record per level
// starting one before level 0. "Level" is the record index - 1; record 0, which stands for no
// level, keeps the template's own cell.
#include "base/registry.h"
#include "engine/module_kit.h"
#include "lookups/declaration.h"

namespace {

const Layout& layout() {
  static const Layout columns = {
      {"Amazon", 0, FT_UINT32, 4},   {"Sorceress", 4, FT_UINT32, 4}, {"Necromancer", 8, FT_UINT32, 4},
      {"Paladin", 12, FT_UINT32, 4}, {"Barbarian", 16, FT_UINT32, 4}, {"Druid", 20, FT_UINT32, 4},
      {"Assassin", 24, FT_UINT32, 4}, {"ExpRatio", 28, FT_UINT32, 4},
  };
  return columns;
}

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "experience",
      .table = "Experience",
      .record_size = 32,
      .layout = &layout(),
      .accepted_columns = {"Level"},
  };
  return declared;
}

bool fill_level(const Record&, std::string_view header, uint32_t record_index, std::string_view template_cell,
                std::string& cell) {
  if (header != "Level") return false;
  if (record_index == 0) {
    cell.assign(template_cell);
  } else {
    cell = std::to_string(record_index - 1);
  }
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

DECLARE_TABLE(experience, declaration);
REGISTER_MODULE(experience, handle);
