// uniqueitems: the unique items, each a base item code with up to twelve property groups
// (propN, parN, minN, maxN). The table is a provider: its list holds each record's index name,
// in record order, for the cube recipes. Written in phase 1 while the list is collected, and
// again in phase 5 with colours, sounds and properties resolved and the flag bits shown.
#include "base/registry.h"
#include "engine/module_kit.h"
#include "lookups/declaration.h"
#include "lookups/key_table.h"
#include "tables/lookup_columns.h"
#include "tables/item_refs.h"

namespace {

constexpr int32_t kRecordSize = 332;
constexpr uint32_t kPropertyGroups = 12;
constexpr uint32_t kIndexOffset = 2;
constexpr uint32_t kIndexWidth = 32;

// propN, parN, minN, maxN at 124 + 16N, + 4, + 8, + 12 (prop1 at 140, max12 at 328).
constexpr uint32_t prop_offset(uint32_t n) { return 124 + 16 * n; }

// The columns that follow the flag byte at 44.
constexpr Column kColumnsAfterFlags[] = {
    {"rarity", 48, FT_UINT32, 4},      {"lvl", 52, FT_UINT16, 2},         {"lvl req", 54, FT_UINT16, 2},
    {"chrtransform", 56, FT_UINT8, 1}, {"invtransform", 57, FT_UINT8, 1}, {"flippyfile", 58, FT_STRING, 32},
    {"invfile", 90, FT_STRING, 32},    {"cost mult", 124, FT_UINT32, 4},  {"cost add", 128, FT_UINT32, 4},
    {"dropsound", 132, FT_UINT16, 2},  {"usesound", 134, FT_UINT16, 2},   {"dropsfxframe", 136, FT_UINT32, 4},
};

const Layout& layout() {
  static const Layout columns = [] {
    Layout l = {
        {"index", kIndexOffset, FT_STRING, kIndexWidth},
        {"version", 36, FT_UINT32, 4},
        {"code", 40, FT_STRING, 4},
    };
    add_flag_columns(l, {{"enabled", 44, 0}, {"nolimit", 44, 1}, {"carry1", 44, 2}, {"ladder", 44, 3}}, 1);
    for (const Column& column : kColumnsAfterFlags) l.add(column);
    for (uint32_t n = 1; n <= kPropertyGroups; ++n)
      add_int32_group(l, {"prop", "par", "min", "max"}, n, "", prop_offset(n));
    return l;
  }();
  return columns;
}

const LookupColumns kLookups = LookupColumns(layout())
                                   .codes(List::colors, {"chrtransform", "invtransform"})
                                   .codes(List::sounds, {"dropsound", "usesound"})
                                   .codes(List::properties, numbered("prop", 1, kPropertyGroups));

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "uniqueitems",
      .table = "uniqueitems",
      .record_size = kRecordSize,
      .layout = &layout(),
      .lookups = &kLookups,
      .accepted_columns = {"*eol"},
      .not_used_columns = {"*type", "*uber"},
      .provides = {{List::uniqueitems, "index", ListCodes::typed}},
  };
  return declared;
}

int handle(const RunDirs& dirs, int phase) {
  const TableDeclaration& table = declaration();
  switch (phase) {
    case 1: {
      TableCallbacks callbacks = PROVIDER_CALLBACKS(List::uniqueitems);
      // The index name goes into the list; the cell keeps its default formatting.
      const ProvidedList& provided = table.provides[0];
      callbacks.override_column = text_collector(provided.column, kIndexOffset, kIndexWidth, provided.list);
      return convert_declared(dirs, table, std::move(callbacks));
    }
    case 2: run_dependencies({"colors", "sounds", "properties"}); return 1;
    case 5: {
      TableCallbacks callbacks;
      callbacks.override_column = resolved_by(*table.lookups);
      callbacks.format_custom = format_flags_only;
      callbacks.fill_unlisted_column = end_of_line_writer("*eol");
      return convert_declared(dirs, table, std::move(callbacks));
    }
    default: return 1;
  }
}

}  // namespace

DECLARE_TABLE(uniqueitems, declaration);
REGISTER_MODULE(uniqueitems, handle);
