/*
 * Pins the layouts of the armor, weapons and misc tables, which share many columns but differ in
 * spelling, type and column count. A header goes through normalize_column_name and is then looked
 * up in one table's layout, which yields a descriptor, or null when that table lacks the column.
 * Found descriptors are compared by offset, type and width, and a separate list holds headers that
 * must not be found.
 */
#include "tables/item_layout.h"

#include <gtest/gtest.h>

namespace {

struct Expected {
  ItemTable table;
  std::string_view header;
  uint32_t offset;
  FieldType type;
  int32_t width;
};

}  // namespace

TEST(ItemLayout, ColumnCountsPerTable) {
  EXPECT_EQ(item_layout(ItemTable::armor).size(), 156U);
  EXPECT_EQ(item_layout(ItemTable::weapons).size(), 159U);
  EXPECT_EQ(item_layout(ItemTable::misc).size(), 161U);
}

TEST(ItemLayout, OffsetsTypesAndNamesDifferPerTable) {
  // The same offset can be read differently per table: transtbl at 301 takes two bytes in armor
  // and misc but one in weapons, and speed at 216 takes four, two or one. One layout for all three
  // would give wrong values.
  const Expected cases[] = {
      {ItemTable::armor, "AkaraMin", 326, FT_UINT8, 1},
      {ItemTable::weapons, "DrehyaMagicLvl", 410, FT_UINT8, 1},
      {ItemTable::misc, "CainMagicMax", 377 + 11, FT_UINT8, 1},
      {ItemTable::armor, "transtbl", 301, FT_UINT16, 2},
      {ItemTable::weapons, "transtbl", 301, FT_UINT8, 1},
      {ItemTable::misc, "transtbl", 301, FT_UINT16, 2},
      {ItemTable::armor, "speed", 216, FT_UINT32, 4},
      {ItemTable::weapons, "speed", 216, FT_INT16, 2},
      {ItemTable::misc, "speed", 216, FT_UINT8, 1},
      {ItemTable::misc, "spellicon", 308, FT_INT8, 1},
      {ItemTable::weapons, "PermStoreItem", 420, FT_UINT32, 4},
      {ItemTable::misc, "PermStoreItem", 420, FT_UINT8, 1},
      {ItemTable::armor, "alternategfx", 144, FT_STRING, 4},
      {ItemTable::weapons, "alternateGfx", 144, FT_STRING, 4},
      {ItemTable::misc, "alternategfx", 144, FT_STRING, 4},
      {ItemTable::armor, "nameable", 325, FT_UINT8, 1},
      {ItemTable::weapons, "Nameable", 325, FT_UINT8, 1},
      {ItemTable::misc, "Nameable", 325, FT_UINT8, 1},
      {ItemTable::armor, "gamble cost", 212, FT_UINT32, 4},
      {ItemTable::weapons, "hit class", 316, FT_UINT8, 1},
      {ItemTable::armor, "magic lvl", 320, FT_UINT8, 1},
      {ItemTable::misc, "auto prefix", 248, FT_UINT16, 2},
      {ItemTable::misc, "calc3", 172, FT_UINT32, 4},
      {ItemTable::weapons, "2handedwclass", 196, FT_STRING, 4},
  };
  for (const Expected& c : cases) {
    const ColumnDescriptor* found = item_layout(c.table).find(normalize_column_name(c.header));
    // A missing column has to end the test here, because the next lines dereference the pointer.
    ASSERT_NE(found, nullptr) << c.header;
    EXPECT_EQ(found->offset, c.offset) << c.header;
    EXPECT_EQ(found->type, c.type) << c.header;
    EXPECT_EQ(found->width, c.width) << c.header;
  }
}

TEST(ItemLayout, ColumnsATableDoesNotHave) {
  // Weapons has alternateGfx and armor has alternategfx, and neither answers to the other's
  // spelling, so normalizing a header must keep its letter case. Others, such as hit class, belong
  // to a different one of the three tables.
  const std::pair<ItemTable, std::string_view> absent[] = {
      {ItemTable::armor, "alternateGfx"}, {ItemTable::weapons, "alternategfx"}, {ItemTable::armor, "Nameable"},
      {ItemTable::misc, "nameable"},      {ItemTable::armor, "hit class"},     {ItemTable::misc, "setinvfile"},
      {ItemTable::weapons, "state"},      {ItemTable::armor, "spawnstack"},    {ItemTable::misc, "magic lvl"},
      {ItemTable::weapons, "multibuy"},   {ItemTable::armor, "questdiffcheck"}, {ItemTable::misc, "minac"},
  };
  for (const auto& [table, header] : absent) {
    EXPECT_EQ(item_layout(table).find(normalize_column_name(header)), nullptr) << header;
  }
}
