// sets: the item sets, each with its name (a string index), four pairs of partial-set bonus
// groups (PCodeNa ..., PCodeNb ..., N = 2 ... 5) and eight full-set bonus groups (FCodeN ...).
// The records keep no key: the template column "index" gets the set key "se" + the set id (the
// uint16 at 0), which is also what the table's list holds for setitems. Phase 1 loads the
// string tables first; phase 5 resolves the name and the properties.
#include "base/registry.h"
#include "engine/module_kit.h"
#include "lookups/declaration.h"
#include "lookups/key_table.h"
#include "tables/lookup_columns.h"
#include "lookups/strings.h"
#include "tables/item_refs.h"

namespace {

constexpr int32_t kRecordSize = 296;
constexpr uint32_t kFirstPartial = 2;
constexpr uint32_t kLastPartial = 5;
constexpr uint32_t kFullGroups = 8;

// PCodeNa ... PMaxNa at 32N - 48 (PCode2a at 16), PCodeNb ... at 32N - 32 (PCode2b at 32, PMax5b
// at 140), FCodeN ... FMaxN at 128 + 16N (FCode1 at 144, FMax8 at 268).
constexpr uint32_t partial_a_offset(uint32_t n) { return 32 * n - 48; }
constexpr uint32_t partial_b_offset(uint32_t n) { return 32 * n - 32; }
constexpr uint32_t full_offset(uint32_t n) { return 128 + 16 * n; }

const Layout& layout() {
  static const Layout columns = [] {
    Layout l = {{"name", 2, FT_UINT16, 2}, {"version", 4, FT_UINT32, 4}};
    for (uint32_t n = kFirstPartial; n <= kLastPartial; ++n) {
      add_int32_group(l, {"PCode", "PParam", "PMin", "PMax"}, n, "a", partial_a_offset(n));
    }
    for (uint32_t n = kFirstPartial; n <= kLastPartial; ++n) {
      add_int32_group(l, {"PCode", "PParam", "PMin", "PMax"}, n, "b", partial_b_offset(n));
    }
    for (uint32_t n = 1; n <= kFullGroups; ++n)
      add_int32_group(l, {"FCode", "FParam", "FMin", "FMax"}, n, "", full_offset(n));
    return l;
  }();
  return columns;
}

// The headers of one column of every group: prefix + N + "a", prefix + N + "b" for the
// partial-set groups, full + N for the full-set groups.
std::vector<std::string> group_headers(std::string_view partial, std::string_view full) {
  std::vector<std::string> headers = numbered(partial, kFirstPartial, kLastPartial, "a");
  for (std::string& header : numbered(partial, kFirstPartial, kLastPartial, "b")) headers.push_back(std::move(header));
  for (std::string& header : numbered(full, 1, kFullGroups)) headers.push_back(std::move(header));
  return headers;
}

// The groups' properties, their parameters (written by parameters() below) and the name: a
// string key, else the set key (written by resolve_own below).
const LookupColumns kLookups = LookupColumns(layout())
                                   .codes(List::properties, group_headers("PCode", "FCode"))
                                   .by_module(LookupKind::group_parameter, group_headers("PParam", "FParam"),
                                              List::properties)
                                   .by_module(LookupKind::item_name, {"name"});

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "sets",
      .table = "sets",
      .record_size = kRecordSize,
      .layout = &layout(),
      .lookups = &kLookups,
      .accepted_columns = {"index", "*eol"},
      .not_used_columns = {"level"},
      .provides = {{List::sets, "index", ListCodes::generated}},
  };
  return declared;
}

// PParam and FParam show their number only when the group's property resolves.
const GroupParameters& parameters() {
  static const GroupParameters columns(layout(), group_headers("PParam", "FParam"));
  return columns;
}

std::string set_key(const Record& record) { return generated_key("se", record.u16(0)); }

// The template's "index" column: the set key, collected into the list in phase 1; "*eol": "0".
FillUnlisted set_key_writer(std::optional<List> collect_into) {
  return fill_columns(
      {key_column_writer(declaration().provides[0].column, set_key, collect_into), end_of_line_writer("*eol")});
}

// The name and the parameters.
CellHandler resolve_own(std::string_view header) {
  if (header == "name") {
    return cell_of([](const Record& record, std::string& cell) {
      const auto key = string_key_at(record.u16(2));
      cell = key && *key != "dummy" ? std::string(*key) : set_key(record);
      return true;
    });
  }
  return parameters().handler(header);
}

int handle(const RunDirs& dirs, int phase) {
  const TableDeclaration& table = declaration();
  switch (phase) {
    case 1: {
      run_dependencies({"string"});
      TableCallbacks callbacks = PROVIDER_CALLBACKS(List::sets);
      callbacks.fill_unlisted_column = set_key_writer(table.provides[0].list);
      return convert_declared(dirs, table, std::move(callbacks));
    }
    case 2: run_dependencies({"string", "properties", "skills", "states"}); return 1;
    case 5: {
      TableCallbacks callbacks;
      callbacks.override_column = resolved_by(*table.lookups, resolve_own);
      callbacks.fill_unlisted_column = set_key_writer(std::nullopt);
      return convert_declared(dirs, table, std::move(callbacks));
    }
    default: return 1;
  }
}

}  // namespace

DECLARE_TABLE(sets, declaration);
REGISTER_MODULE(sets, handle);
