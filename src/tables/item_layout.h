// The item record shared by armor.bin, weapons.bin and misc.bin: 424 bytes, one layout whose
// columns each table declares with its own type and width (or not at all). Also what the three
// item tables have in common: the item code at offset 128, its collection into the table's code
// list and the index columns every item carries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/registry.h"
#include "engine/module_kit.h"
#include "engine/table.h"
#include "lookups/code_list.h"
#include "tables/item_refs.h"

enum class ItemTable { armor, weapons, misc };

constexpr int32_t kItemRecordSize = 424;
constexpr uint32_t kItemCodeOffset = 128;
constexpr uint32_t kItemCodeWidth = 4;

// The columns the table declares, in record order.
const Layout& item_layout(ItemTable table);

// The record's item code: the 4 bytes at offset 128 up to the first zero byte, blanks kept.
inline std::string_view item_code(const Record& record) { return record.text(kItemCodeOffset, kItemCodeWidth); }

// The name lists of an item table's header check.
struct ItemNames {
  NameList not_used_columns;
  NameList accepted_columns;
};

// Converts one of the item tables (armor, weapons, misc: file names as the tables) with its
// layout, its name lists and the callbacks.
int convert_items(const RunDirs& dirs, ItemTable table, const ItemNames& names, TableCallbacks callbacks);

// fill_unlisted_column of armor and weapons: the "name" column shows the record's item code
// (blanks kept); with a list, the code is also collected into it.
FillUnlisted code_as_name(std::optional<List> collect_into = std::nullopt);

// override_column of a phase 1 that collects from the "code" column: meeting it appends the
// item code to the list, and the cell keeps its own formatting.
OverrideColumn code_collector(List list);

// The index columns of every item table: type, type2 (item types), dropsound, usesound
// (sounds) and namestr (the string key, or the item code when the index names no key).
// The handler of such a column; none for any other header.
CellHandler item_column(std::string_view header);
