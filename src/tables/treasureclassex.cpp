// treasureclassex: the treasure classes, one record per class: its name, the picks and quality
// chances, and up to ten items (item codes or other classes' names, stored as text) with their
// probabilities. Every record's name goes into the treasureclassex list, through which monstats
// and superuniques turn their treasure-class numbers back into names (treasure_class_name).
// The output is final after phase 1.
#include "base/registry.h"
#include "engine/conversion.h"
#include "engine/module_kit.h"
#include "lookups/declaration.h"
#include "tables/monster_support.h"

namespace {

constexpr int32_t kRecordSize = 736;
constexpr uint32_t kItems = 10;
// A list entry holds at most this many bytes from the start of the record.
constexpr size_t kNameEntry = 36;

const Layout& layout() {
  static const Layout columns = [] {
    Layout made = {
        {"Treasure Class", 0, FT_STRING, 32}, {"Picks", 32, FT_INT32, 4}, {"group", 36, FT_INT16, 2},
        {"level", 38, FT_INT16, 2},           {"Magic", 40, FT_INT16, 2}, {"Rare", 42, FT_INT16, 2},
        {"Set", 44, FT_INT16, 2},             {"Unique", 46, FT_INT16, 2}, {"NoDrop", 52, FT_INT32, 4},
    };
    add_numbered(made, "Item", 1, kItems, 56, 64, FT_STRING, 64);
    add_numbered(made, "Prob", 1, kItems, 696, 4, FT_INT32, 4);
    return made;
  }();
  return columns;
}

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "treasureclassex",
      .table = "TreasureClassEx",
      .record_size = kRecordSize,
      .layout = &layout(),
      .lookups = nullptr,
      .accepted_columns = {"Term"},
      .not_used_columns = {"SumItems", "TotalProb", "DropChance"},
      .provides = {{List::treasureclassex, "Treasure Class"}},
  };
  return declared;
}

// "Term" is always "0"; filling it collects the record's name into the list.
bool collect_name(const Record& record, std::string_view header, uint32_t, std::string_view, std::string& cell) {
  if (header != "Term") return false;
  code_list(List::treasureclassex).append(record.text(0, kNameEntry));
  return zero_cell(cell);
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: {
      if (copy_text_table(dirs, "treasureclass") == 0) return 0;
      TableCallbacks callbacks = PROVIDER_CALLBACKS(List::treasureclassex);
      callbacks.fill_unlisted_column = collect_name;
      return convert_declared(dirs, declaration(), std::move(callbacks));
    }
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(treasureclassex, handle);
DECLARE_TABLE(treasureclassex, declaration);
