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
#include "lookups/declaration.h"
#include "tables/item_refs.h"
#include "tables/lookup_columns.h"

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

// The index columns every item table has, by header with their fields from the table's layout:
// type, type2 (item types), dropsound, usesound (sounds) and namestr (a string key, or the item
// code when the index names no key; written by item_column). A table adds its own to them.
LookupColumns item_lookups(ItemTable table);

// The declaration of an item table (armor, weapons, misc: module and file names as the tables):
// the shared record and layout, these index columns, its name lists and the item code list it
// provides from its "code" column.
TableDeclaration item_declaration(ItemTable table, const LookupColumns& lookups, ItemNames names);

// fill_unlisted_column of armor and weapons: the "name" column shows the record's item code
// (blanks kept); with a list, the code is also collected into it.
FillUnlisted code_as_name(std::optional<List> collect_into = std::nullopt);

// override_column of a phase 1 that collects the provided list from its column (the item
// code): meeting it appends the code to the list, and the cell keeps its own formatting.
OverrideColumn code_collector(const ProvidedList& provided);

// The handler of the namestr column (the string key, or the item code when the index names no
// key); none for any other header.
CellHandler item_column(std::string_view header);
