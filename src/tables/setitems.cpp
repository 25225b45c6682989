// setitems: the items that belong to sets, each with its set, nine property groups of its own
// (propN, parN, minN, maxN) and five pairs of partial-set bonus groups (apropNa ..., apropNb
// ...). The table is a provider: its list holds each record's index name, in record order, for
// the cube recipes. Written in phase 1 while the list is collected, and again in phase 5 with
// the set, colours, sounds and properties resolved.
#include "base/registry.h"
#include "lookups/declaration.h"
#include "lookups/key_table.h"
#include "tables/lookup_columns.h"
#include "tables/item_refs.h"

namespace {

constexpr int32_t kRecordSize = 440;
constexpr uint32_t kPropertyGroups = 9;
constexpr uint32_t kBonusGroups = 5;
constexpr uint32_t kIndexOffset = 2;
constexpr uint32_t kIndexWidth = 32;

// propN ... maxN at 120 + 16N, + 4, + 8, + 12 (prop1 at 136, max9 at 276); apropNa ... amaxNa at
// 248 + 32N (aprop1a at 280) and apropNb ... amaxNb at 264 + 32N (aprop1b at 296, amax5b at 436).
constexpr uint32_t prop_offset(uint32_t n) { return 120 + 16 * n; }
constexpr uint32_t bonus_a_offset(uint32_t n) { return 248 + 32 * n; }
constexpr uint32_t bonus_b_offset(uint32_t n) { return 264 + 32 * n; }

const Layout& layout() {
  static const Layout columns = [] {
    Layout l = {
        {"index", kIndexOffset, FT_STRING, kIndexWidth},
        {"item", 40, FT_STRING, 4},
        {"set", 44, FT_INT32, 4},
        {"lvl", 48, FT_UINT16, 2},
        {"lvl req", 50, FT_UINT16, 2},
        {"rarity", 52, FT_UINT32, 4},
        {"cost mult", 56, FT_INT32, 4},
        {"cost add", 60, FT_INT32, 4},
        {"chrtransform", 64, FT_UINT8, 1},
        {"invtransform", 65, FT_UINT8, 1},
        {"flippyfile", 66, FT_STRING, 32},
        {"invfile", 98, FT_STRING, 32},
        {"dropsound", 130, FT_UINT16, 2},
        {"usesound", 132, FT_UINT16, 2},
        {"dropsfxframe", 134, FT_UINT8, 1},
        {"add func", 135, FT_UINT8, 1},
    };
    for (uint32_t n = 1; n <= kPropertyGroups; ++n)
      add_int32_group(l, {"prop", "par", "min", "max"}, n, "", prop_offset(n));
    for (uint32_t n = 1; n <= kBonusGroups; ++n) {
      add_int32_group(l, {"aprop", "apar", "amin", "amax"}, n, "a", bonus_a_offset(n));
    }
    for (uint32_t n = 1; n <= kBonusGroups; ++n) {
      add_int32_group(l, {"aprop", "apar", "amin", "amax"}, n, "b", bonus_b_offset(n));
    }
    return l;
  }();
  return columns;
}

// The headers of the parameters: parN, aparNa and aparNb.
std::vector<std::string> parameter_headers() {
  std::vector<std::string> headers = numbered("par", 1, kPropertyGroups);
  for (const std::string_view group : {"a", "b"}) {
    for (std::string& header : numbered("apar", 1, kBonusGroups, group)) headers.push_back(std::move(header));
  }
  return headers;
}

// The set, colours, sounds and properties; the parameters are written by parameters() below.
const LookupColumns kLookups = LookupColumns(layout())
                                   .codes(List::sets, {"set"})
                                   .codes(List::colors, {"chrtransform", "invtransform"})
                                   .codes(List::sounds, {"dropsound", "usesound"})
                                   .codes(List::properties, numbered("prop", 1, kPropertyGroups))
                                   .codes(List::properties, numbered("aprop", 1, kBonusGroups, "a"))
                                   .codes(List::properties, numbered("aprop", 1, kBonusGroups, "b"))
                                   .by_module(LookupKind::group_parameter, parameter_headers(), List::properties);

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "setitems",
      .table = "setitems",
      .record_size = kRecordSize,
      .layout = &layout(),
      .lookups = &kLookups,
      .accepted_columns = {"*eol"},
      .not_used_columns = {"*item"},
      .provides = {{List::setitems, "index", ListCodes::typed}},
  };
  return declared;
}

// parN, aparNa and aparNb show their number only when the group's property resolves.
const GroupParameters& parameters() {
  static const GroupParameters columns(layout(), parameter_headers());
  return columns;
}

CellHandler resolve_parameter(std::string_view header) { return parameters().handler(header); }

int handle(const RunDirs& dirs, int phase) {
  const TableDeclaration& table = declaration();
  switch (phase) {
    case 1: {
      TableCallbacks callbacks = PROVIDER_CALLBACKS(List::setitems);
      // The index name goes into the list; the cell keeps its default formatting.
      const ProvidedList& provided = table.provides[0];
      callbacks.override_column = text_collector(provided.column, kIndexOffset, kIndexWidth, provided.list);
      return convert_declared(dirs, table, std::move(callbacks));
    }
    case 2: run_dependencies({"sets", "colors", "sounds", "properties", "skills"}); return 1;
    case 5: {
      TableCallbacks callbacks;
      callbacks.override_column = resolved_by(*table.lookups, resolve_parameter);
      callbacks.fill_unlisted_column = end_of_line_writer("*eol");
      return convert_declared(dirs, table, std::move(callbacks));
    }
    default: return 1;
  }
}

}  // namespace

DECLARE_TABLE(setitems, declaration);
REGISTER_MODULE(setitems, handle);
