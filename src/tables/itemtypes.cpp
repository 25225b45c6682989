// itemtypes: the item types (their equivalences, body locations, sockets, treasure-class and
// store-page settings, inventory graphics). A provider: phase 1 collects each record's 4-byte
// Code into the itemtypes list and counts the types that form treasure classes, from which the
// run's tc offset follows; phase 5 writes item-type, body-location, class and store-page
// indexes back as codes.
#include <string>

#include "base/log.h"
#include "base/registry.h"
#include "engine/conversion.h"
#include "engine/module_kit.h"
#include "lookups/declaration.h"
#include "lookups/key_table.h"
#include "tables/lookup_columns.h"
#include "tables/item_refs.h"

namespace {

constexpr int32_t kRecordSize = 228;
constexpr uint32_t kCodeWidth = 4;
constexpr uint32_t kTreasureClassOffset = 29;
// Every item type with a treasure class makes this many treasure classes of its own.
constexpr int64_t kTreasureClassesPerType = 32;

const Layout& layout() {
  static const Layout columns = [] {
    Layout made = {
        {"Code", 0, FT_STRING, 4},        {"Equiv1", 4, FT_UINT16, 2},     {"Equiv2", 6, FT_UINT16, 2},
        {"Repair", 8, FT_UINT8, 1},       {"Body", 9, FT_UINT8, 1},        {"BodyLoc1", 10, FT_UINT8, 1},
        {"BodyLoc2", 11, FT_UINT8, 1},    {"Shoots", 12, FT_UINT16, 2},    {"Quiver", 14, FT_UINT16, 2},
        {"Throwable", 16, FT_UINT8, 1},   {"Reload", 17, FT_UINT8, 1},     {"ReEquip", 18, FT_UINT8, 1},
        {"AutoStack", 19, FT_UINT8, 1},   {"Magic", 20, FT_UINT8, 1},      {"Rare", 21, FT_UINT8, 1},
        {"Normal", 22, FT_UINT8, 1},      {"Charm", 23, FT_UINT8, 1},      {"Gem", 24, FT_UINT8, 1},
        {"Beltable", 25, FT_UINT8, 1},    {"MaxSock1", 26, FT_UINT8, 1},   {"MaxSock25", 27, FT_UINT8, 1},
        {"MaxSock40", 28, FT_UINT8, 1},   {"TreasureClass", 29, FT_UINT8, 1}, {"Rarity", 30, FT_UINT8, 1},
        {"StaffMods", 31, FT_UINT8, 1},   {"CostFormula", 32, FT_UINT8, 1}, {"Class", 33, FT_UINT8, 1},
        {"StorePage", 34, FT_UINT8, 1},   {"VarInvGfx", 35, FT_UINT8, 1},
    };
    // InvGfx1..InvGfx6: six 32-byte file names from offset 36.
    add_numbered(made, "InvGfx", 1, 6, 36, 32, FT_STRING, 32);
    return made;
  }();
  return columns;
}

const LookupColumns kLookups = {
    list_column("Equiv1", 4, FT_UINT16, List::itemtypes),    list_column("Equiv2", 6, FT_UINT16, List::itemtypes),
    list_column("Shoots", 12, FT_UINT16, List::itemtypes),   list_column("Quiver", 14, FT_UINT16, List::itemtypes),
    list_column("BodyLoc1", 10, FT_UINT8, List::bodylocs),   list_column("BodyLoc2", 11, FT_UINT8, List::bodylocs),
    list_column("StaffMods", 31, FT_UINT8, List::playerclass), list_column("Class", 33, FT_UINT8, List::playerclass),
    list_column("StorePage", 34, FT_UINT8, List::storepage),
};

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "itemtypes",
      .table = "itemtypes",
      .record_size = kRecordSize,
      .layout = &layout(),
      .lookups = &kLookups,
      .accepted_columns = {"ItemType", "*eol"},
      .provides = {{List::itemtypes, "Code", ListCodes::typed}},
  };
  return declared;
}

int64_t g_treasure_classes = 0;

// The ItemType cell is the record's Code as stored (blanks kept; phase 1 also collects it);
// "*eol" ends every row with 0.
TableCallbacks with_text_columns(TableCallbacks callbacks, std::optional<List> collect_into) {
  const auto code = [](const Record& record) { return std::string(record.text(0, kCodeWidth)); };
  callbacks.fill_unlisted_column =
      fill_columns({key_column_writer("ItemType", code, collect_into), end_of_line_writer("*eol")});
  return callbacks;
}

bool count_treasure_class(const Record& record, std::string&) {
  if (record.u8(kTreasureClassOffset) != 0) g_treasure_classes += kTreasureClassesPerType;
  return false;
}

int handle(const RunDirs& dirs, int phase) {
  const TableDeclaration& table = declaration();
  switch (phase) {
    case 1: {
      g_treasure_classes = 0;
      TableCallbacks callbacks = with_text_columns(PROVIDER_CALLBACKS(List::itemtypes), table.provides[0].list);
      callbacks.override_column = one_column("TreasureClass", count_treasure_class);
      const int result = convert_declared(dirs, table, std::move(callbacks));
      const int32_t offset = static_cast<int32_t>(g_treasure_classes + 1);
      set_tc_offset(offset);
      log_printf("set tc to %d\r\n", offset);
      return result;
    }
    case 2: run_dependencies({"bodylocs", "playerclass", "storepage", "itemtypes"}); return 1;
    case 5: {
      TableCallbacks callbacks = with_text_columns({}, std::nullopt);
      callbacks.override_column = resolved_by(*table.lookups);
      return convert_declared(dirs, table, std::move(callbacks));
    }
    default: return 1;
  }
}

}  // namespace

DECLARE_TABLE(itemtypes, declaration);
REGISTER_MODULE(itemtypes, handle);
