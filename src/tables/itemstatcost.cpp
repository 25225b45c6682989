// itemstatcost: the item stats (how each is sent, saved, shown and combined). A provider:
// phase 1 collects the generated key "is" + the record's ID for each record into the
// itemstatcost list; phase 5 writes stat, event and string indexes back as keys and shows the
// ten flag bits.
#include "base/registry.h"
#include "engine/conversion.h"
#include "engine/module_kit.h"
#include "lookups/declaration.h"
#include "lookups/key_table.h"
#include "tables/lookup_columns.h"
#include "tables/item_refs.h"

namespace {

// Matches the end of the last column, "stuff" at 320 plus 4 bytes. No column is declared between
// the end of "op stat3" at 94 and 320.
constexpr int32_t kRecordSize = 324;

// Each flag entry gives header, byte offset and bit: "CSvSigned" is bit 5 of byte 5, the mask
// 0x20.
const Layout& layout() {
  static const Layout columns = [] {
    Layout made = {{"ID", 0, FT_UINT32, 4}};
    // The flag bytes at 4 and 5; bits 5-7 of byte 4 and 0, 6, 7 of byte 5 are unused.
    add_flag_columns(made,
                     {{"CSvSigned", 5, 5}, {"Saved", 5, 4}, {"fCallback", 5, 3}, {"fMin", 5, 2},
                      {"UpdateAnimRate", 5, 1}, {"direct", 4, 4}, {"itemspecific", 4, 3}, {"damagerelated", 4, 2},
                      {"Signed", 4, 1}, {"Send Other", 4, 0}},
                     1);
    // The element type is spelled out because a range-for cannot deduce it from nested braces.
    // Offsets are explicit since some bytes belong to no column, such as 27, 40 to 43 and 49; they
    // cannot be derived by adding up widths.
    for (const Column& column : std::initializer_list<Column>{
             {"Send Bits", 8, FT_UINT8, 1},       {"Send Param Bits", 9, FT_UINT8, 1},
             {"CSvBits", 10, FT_UINT8, 1},        {"CSvParam", 11, FT_UINT8, 1},
             {"Divide", 12, FT_UINT32, 4},        {"Multiply", 16, FT_INT32, 4},
             {"Add", 20, FT_UINT32, 4},           {"ValShift", 24, FT_UINT8, 1},
             {"Save Bits", 25, FT_UINT8, 1},      {"1.09-Save Bits", 26, FT_UINT8, 1},
             {"Save Add", 28, FT_INT32, 4},       {"1.09-Save Add", 32, FT_INT32, 4},
             {"Save Param Bits", 36, FT_UINT32, 4}, {"MinAccr", 44, FT_UINT32, 4},
             {"Encode", 48, FT_UINT8, 1},         {"maxstat", 50, FT_UINT16, 2},
             {"descpriority", 52, FT_UINT16, 2},  {"descfunc", 54, FT_UINT8, 1},
             {"descval", 55, FT_UINT8, 1},        {"descstrpos", 56, FT_UINT16, 2},
             {"descstrneg", 58, FT_UINT16, 2},    {"descstr2", 60, FT_UINT16, 2},
             {"dgrp", 62, FT_UINT16, 2},          {"dgrpfunc", 64, FT_UINT8, 1},
             {"dgrpval", 65, FT_UINT8, 1},        {"dgrpstrpos", 66, FT_UINT16, 2},
             {"dgrpstrneg", 68, FT_UINT16, 2},    {"dgrpstr2", 70, FT_UINT16, 2},
             {"itemevent1", 72, FT_UINT16, 2},    {"itemevent2", 74, FT_UINT16, 2},
             {"itemeventfunc1", 76, FT_UINT16, 2}, {"itemeventfunc2", 78, FT_UINT16, 2},
             {"keepzero", 80, FT_UINT32, 4},      {"op", 84, FT_UINT8, 1},
             {"op param", 85, FT_UINT8, 1},       {"op base", 86, FT_UINT16, 2},
             {"op stat1", 88, FT_UINT16, 2},      {"op stat2", 90, FT_UINT16, 2},
             {"op stat3", 92, FT_UINT16, 2},      {"stuff", 320, FT_UINT32, 4},
         }) {
      made.add(column);
    }
    return made;
  }();
  return columns;
}

// Offsets and types repeat those in layout() by hand, so a field moved there must be moved here
// too. The op and maxstat columns refer to this table's own list, which is why phase 2 also names
// this module.
const LookupColumns kLookups = {
    list_column("maxstat", 50, FT_UINT16, List::itemstatcost),
    list_column("op base", 86, FT_UINT16, List::itemstatcost),
    list_column("op stat1", 88, FT_UINT16, List::itemstatcost),
    list_column("op stat2", 90, FT_UINT16, List::itemstatcost),
    list_column("op stat3", 92, FT_UINT16, List::itemstatcost),
    list_column("itemevent1", 72, FT_UINT16, List::events),
    list_column("itemevent2", 74, FT_UINT16, List::events),
    string_key_column("descstrpos", 56, FT_UINT16),
    string_key_column("descstrneg", 58, FT_UINT16),
    string_key_column("descstr2", 60, FT_UINT16),
    string_key_column("dgrpstrpos", 66, FT_UINT16),
    string_key_column("dgrpstrneg", 68, FT_UINT16),
    string_key_column("dgrpstr2", 70, FT_UINT16),
};

// "Stat" and "*eol" have no field in the record and are filled by with_text_columns, which takes
// the Stat header from provides[0]; that entry has to stay first.
const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "itemstatcost",
      .table = "itemstatcost",
      .record_size = kRecordSize,
      .layout = &layout(),
      .lookups = &kLookups,
      .accepted_columns = {"Stat", "*eol"},
      .provides = {{List::itemstatcost, "Stat", ListCodes::generated}},
  };
  return declared;
}

// The Stat cell is the generated key "is" + ID, whatever the template holds (phase 1 also
// collects it); "*eol" is 0.
TableCallbacks with_text_columns(TableCallbacks callbacks, std::optional<List> collect_into) {
  // Offset 0 is the ID column, so the key follows the stored ID and not the record's position: an
  // ID of 7 gives "is7" in any row.
  const auto stat = [](const Record& record) { return generated_key("is", record.u32(0)); };
  // Only this callback is replaced; whatever else the caller put in the set is kept. The two
  // writers answer different headers, so their order does not affect the cells.
  callbacks.fill_unlisted_column = fill_columns(
      {key_column_writer(declaration().provides[0].column, stat, collect_into), end_of_line_writer("*eol")});
  return callbacks;
}

// Phase 1 collects, phase 2 makes sure the needed lists are filled, and phase 5 converts again
// with the indexes resolved. Other phases do nothing and return 1.
int handle(const RunDirs& dirs, int phase) {
  const TableDeclaration& table = declaration();
  switch (phase) {
    case 1: {
      TableCallbacks callbacks = with_text_columns(PROVIDER_CALLBACKS(List::itemstatcost), table.provides[0].list);
      return convert_declared(dirs, table, std::move(callbacks));
    }
    // Phase 1 of this module runs here as well, because a stat may refer to one in a later record;
    // the whole list must exist before phase 5 resolves indexes.
    case 2: run_dependencies({"itemstatcost", "string", "events"}); return 1;
    case 5: {
      // Stat still has to be written, but no list is passed: the keys were collected in phase 1,
      // and collecting again would append them a second time.
      TableCallbacks callbacks = with_text_columns({}, std::nullopt);
      callbacks.override_column = resolved_by(*table.lookups);
      callbacks.format_custom = format_flags_only;
      return convert_declared(dirs, table, std::move(callbacks));
    }
    default: return 1;
  }
}

}  // namespace

DECLARE_TABLE(itemstatcost, declaration);
REGISTER_MODULE(itemstatcost, handle);
