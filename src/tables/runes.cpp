// runes: the rune words, each with the item types it may be made in, the runes it takes in
// order and seven property groups (T1CodeN, T1ParamN, T1MinN, T1MaxN). Converted in phase 5
// only, with item types, runes (item codes) and properties resolved; a group's parameter is
// read as a skill.
#include "base/registry.h"
#include "lookups/declaration.h"
#include "tables/lookup_columns.h"
#include "tables/item_refs.h"

namespace {

constexpr int32_t kRecordSize = 288;
constexpr uint32_t kItypes = 6;
constexpr uint32_t kEtypes = 3;
constexpr uint32_t kRunes = 6;
constexpr uint32_t kPropertyGroups = 7;

// itypeN at 132 + 2N, etypeN at 144 + 2N, RuneN at 148 + 4N, T1CodeN ... T1MaxN at 160 + 16N,
// + 4, + 8, + 12 (T1Code1 at 176, T1Max7 at 284).
constexpr uint32_t itype_offset(uint32_t n) { return 132 + 2 * n; }
constexpr uint32_t etype_offset(uint32_t n) { return 144 + 2 * n; }
constexpr uint32_t rune_offset(uint32_t n) { return 148 + 4 * n; }
constexpr uint32_t group_offset(uint32_t n) { return 160 + 16 * n; }

const Layout& layout() {
  static const Layout columns = [] {
    Layout l = {
        {"Name", 0, FT_STRING, 64},
        {"Rune Name", 64, FT_STRING, 64},
        {"complete", 128, FT_UINT8, 1},
        {"server", 129, FT_UINT8, 1},
    };
    add_numbered(l, "itype", 1, kItypes, itype_offset(1), 2, FT_UINT16, 2);
    add_numbered(l, "etype", 1, kEtypes, etype_offset(1), 2, FT_UINT16, 2);
    add_numbered(l, "Rune", 1, kRunes, rune_offset(1), 4, FT_UINT32, 4);
    for (uint32_t n = 1; n <= kPropertyGroups; ++n) {
      add_int32_group(l, {"T1Code", "T1Param", "T1Min", "T1Max"}, n, "", group_offset(n));
    }
    return l;
  }();
  return columns;
}

// A group's parameter: empty for 0, the skill it names when that is a skill, else the number.
std::string skill_parameter_cell(int32_t parameter) {
  if (parameter == 0) return {};
  if (const auto skill = code_list(List::skills).at(static_cast<uint32_t>(parameter)); parameter > 0 && skill) {
    return std::string(*skill);
  }
  return std::to_string(parameter);
}

// Item types, the runes (item indexes over weapons, armor and misc), the groups' properties, and
// their parameters, written by resolve_own below.
const LookupColumns kLookups = LookupColumns(layout())
                                   .codes(List::itemtypes, numbered("itype", 1, kItypes))
                                   .codes(List::itemtypes, numbered("etype", 1, kEtypes))
                                   .item_codes(numbered("Rune", 1, kRunes))
                                   .codes(List::properties, numbered("T1Code", 1, kPropertyGroups))
                                   .by_module(LookupKind::skill_parameter, numbered("T1Param", 1, kPropertyGroups),
                                              List::skills);

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "runes",
      .table = "runes",
      .record_size = kRecordSize,
      .layout = &layout(),
      .lookups = &kLookups,
      .accepted_columns = {"eol"},
      .not_used_columns = {"*runes"},
  };
  return declared;
}

// The groups' parameters.
CellHandler resolve_own(std::string_view header) {
  if (header.size() == 8) {
    if (const auto n = header_number(header, "T1Param"); n && *n >= 1 && *n <= kPropertyGroups) {
      return cell_of([at = group_offset(*n) + 4](const Record& record, std::string& cell) {
        cell = skill_parameter_cell(record.i32(at));
        return true;
      });
    }
  }
  return {};
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 2: run_dependencies({"itemtypes", "armor", "weapons", "misc", "properties", "skills"}); return 1;
    case 5: {
      TableCallbacks callbacks;
      callbacks.override_column = resolved_by(*declaration().lookups, resolve_own);
      callbacks.fill_unlisted_column = end_of_line_writer("eol");
      return convert_declared(dirs, declaration(), std::move(callbacks));
    }
    default: return 1;
  }
}

}  // namespace

DECLARE_TABLE(runes, declaration);
REGISTER_MODULE(runes, handle);
