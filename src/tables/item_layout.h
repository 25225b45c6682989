// The item record shared by armor.bin, weapons.bin and misc.bin: 424 bytes, one layout whose
// columns each table declares with its own type and width (or not at all). Also what the three
// item tables have in common: the item code at offset 128, its collection into the table's code
// list and the index columns every item carries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/table.h"
#include "lookups/code_list.h"

enum class ItemTable { armor, weapons, misc };

constexpr int32_t kItemRecordSize = 424;
constexpr uint32_t kItemCodeOffset = 128;
constexpr uint32_t kItemCodeWidth = 4;

// The columns the table declares, in record order.
const Layout& item_layout(ItemTable table);

// The record's item code: the 4 bytes at offset 128 up to the first zero byte, blanks kept.
inline std::string_view item_code(const Record& record) { return record.text(kItemCodeOffset, kItemCodeWidth); }

// Adds the record's item code, trailing blanks removed, as the next entry of the list.
inline void collect_item_code(List list, const Record& record) { code_list(list).append(item_code(record)); }

// The index columns of every item table: type, type2 (item types), dropsound, usesound
// (sounds) and namestr (the string key, or the item code when the index names no key).
// Returns false for any other header.
bool resolve_item_column(const Record& record, std::string_view header, std::string& cell);
