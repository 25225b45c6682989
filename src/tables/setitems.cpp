// setitems: the items that belong to sets, each with its set, nine property groups of its own
// (propN, parN, minN, maxN) and five pairs of partial-set bonus groups (apropNa ..., apropNb
// ...). The table is a provider: its list holds each record's index name, in record order, for
// the cube recipes. Written in phase 1 while the list is collected, and again in phase 5 with
// the set, colours, sounds and properties resolved.
#include "driver/registry.h"
#include "engine/global.h"
#include "lookups/key_table.h"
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

// The offset of the property group a propN / apropNa / apropNb or parN / aparNa / aparNb
// header belongs to (the property field; its parameter follows at + 4), or nothing.
std::optional<uint32_t> group_offset(std::string_view header, std::string_view own, std::string_view bonus) {
  if (header.size() == own.size() + 1) {
    if (const auto n = header_number(header, own); n && *n >= 1 && *n <= kPropertyGroups) return prop_offset(*n);
  }
  if (header.size() == bonus.size() + 2) {
    if (const auto n = header_number(header, bonus, "a"); n && *n >= 1 && *n <= kBonusGroups) return bonus_a_offset(*n);
    if (const auto n = header_number(header, bonus, "b"); n && *n >= 1 && *n <= kBonusGroups) return bonus_b_offset(*n);
  }
  return std::nullopt;
}

bool resolve(const Record& record, std::string_view header, std::string_view, std::string& cell) {
  if (header == "set") {
    cell = list_cell(List::sets, record.u32(44));
    return true;
  }
  if (header == "chrtransform" || header == "invtransform") {
    cell = list_cell(List::colors, record.u8(header == "chrtransform" ? 64 : 65));
    return true;
  }
  if (header == "dropsound" || header == "usesound") {
    cell = list_cell(List::sounds, record.u16(header == "dropsound" ? 130 : 132));
    return true;
  }
  if (const auto at = group_offset(header, "prop", "aprop")) {
    cell = property_cell(record.u32(*at));
    return true;
  }
  if (const auto at = group_offset(header, "par", "apar")) {
    cell = group_parameter_cell(record.u32(*at), record.i32(*at + 4));
    return true;
  }
  return false;
}

TableCallbacks with_name_lists(TableCallbacks callbacks) {
  callbacks.not_used_columns = {"*item"};
  callbacks.accepted_columns = {"*eol"};
  return callbacks;
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: {
      TableCallbacks callbacks = with_name_lists(PROVIDER_CALLBACKS(List::setitems));
      // The index name goes into the list; the cell keeps its default formatting.
      callbacks.override_column = text_collector("index", kIndexOffset, kIndexWidth, List::setitems);
      return convert_table(dirs, "setitems", kRecordSize, layout(), &callbacks);
    }
    case 2: run_dependencies({"sets", "colors", "sounds", "properties", "skills"}); return 1;
    case 5: {
      TableCallbacks callbacks = with_name_lists({});
      callbacks.override_column = resolve;
      callbacks.fill_unlisted_column = end_of_line_writer("*eol");
      return convert_table(dirs, "setitems", kRecordSize, layout(), &callbacks);
    }
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(setitems, handle);
