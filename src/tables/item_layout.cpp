/*
 * Builds the column layouts, lookups, declarations and cell writers that the armor, weapons and
 * misc tables share. Static rows give each header one offset and a separate field per item table;
 * build_layout keeps the rows the chosen table has and puts the generated vendor columns between
 * the two groups. item_layout holds the three finished layouts, and item_lookups and
 * item_declaration both draw on it. The remaining functions make callbacks that read the item code
 * or the name string index from a record at fixed offsets, so those constants have to agree with
 * the rows here.
 */
#include "tables/item_layout.h"

#include <array>
#include <string>
#include <utility>

#include "lookups/strings.h"

namespace {

// A column's field in one table; width 0 means the table has no such column.
struct ItemField {
  FieldType type;
  int32_t width;
};

// Only the width of 0 carries meaning, since add_columns tests nothing else; the type is filler.
constexpr ItemField kNone{FT_UINT8, 0};
constexpr ItemField kU8{FT_UINT8, 1};
constexpr ItemField kI8{FT_INT8, 1};
constexpr ItemField kU16{FT_UINT16, 2};
constexpr ItemField kI16{FT_INT16, 2};
constexpr ItemField kU32{FT_UINT32, 4};
constexpr ItemField kText4{FT_STRING, 4};
constexpr ItemField kText32{FT_STRING, 32};

// One row serves all three tables, so a header whose spelling differs between tables needs a
// second row at the same offset: alternategfx (armor, misc) and alternateGfx (weapons) both sit at
// 144. Widths may also differ: quest at 298 is two bytes in armor and covers byte 299, which is
// questdiffcheck in the other two. When widening a field, check that no other column of the same
// table starts inside it.
struct ItemColumn {
  std::string_view header;
  uint32_t offset;
  ItemField armor, weapons, misc;
};

// Columns of the item record up to the vendor columns (offset 326).
constexpr ItemColumn kLeadingColumns[] = {
    {"flippyfile", 0, kText32, kText32, kText32},
    {"invfile", 32, kText32, kText32, kText32},
    {"uniqueinvfile", 64, kText32, kText32, kText32},
    {"setinvfile", 96, kText32, kText32, kNone},
    {"code", 128, kText4, kText4, kText4},
    {"normcode", 132, kText4, kText4, kNone},
    {"ubercode", 136, kText4, kText4, kNone},
    {"ultracode", 140, kText4, kText4, kNone},
    {"alternategfx", 144, kText4, kNone, kText4},
    {"alternateGfx", 144, kNone, kText4, kNone},
    {"pSpell", 148, kNone, kNone, kU32},
    {"state", 152, kNone, kNone, kU16},
    {"cstate1", 154, kNone, kNone, kU16},
    {"cstate2", 156, kNone, kNone, kU16},
    {"stat1", 158, kNone, kNone, kU16},
    {"stat2", 160, kNone, kNone, kU16},
    {"stat3", 162, kNone, kNone, kU16},
    {"calc1", 164, kNone, kNone, kU32},
    {"calc2", 168, kNone, kNone, kU32},
    {"calc3", 172, kNone, kNone, kU32},
    {"len", 176, kNone, kNone, kU32},
    {"spelldesc", 180, kNone, kNone, kU16},
    {"spelldescstr", 182, kNone, kNone, kU16},
    {"spelldesccalc", 184, kNone, kNone, kU32},
    {"BetterGem", 188, kNone, kNone, kText4},
    {"wclass", 192, kNone, kText4, kNone},
    {"2handedwclass", 196, kNone, kText4, kNone},
    {"TMogType", 200, kNone, kNone, kText4},
    {"minac", 204, kU32, kNone, kNone},
    {"maxac", 208, kU32, kNone, kNone},
    {"gamble cost", 212, kU32, kU32, kU32},
    {"speed", 216, kU32, kI16, kU8},
    {"bitfield1", 220, kU32, kU8, kU8},
    {"cost", 224, kU32, kU32, kU32},
    {"minstack", 228, kU32, kU32, kU32},
    {"maxstack", 232, kU32, kU32, kU32},
    {"spawnstack", 236, kNone, kU32, kU32},
    {"gemoffset", 240, kU32, kU8, kU16},
    {"namestr", 244, kU16, kU16, kU16},
    {"version", 246, kU8, kU16, kU8},
    {"auto prefix", 248, kU16, kU16, kU16},
    {"missiletype", 250, kU16, kU16, kU8},
    {"rarity", 252, kU8, kU8, kU8},
    {"level", 253, kU8, kU8, kU8},
    {"mindam", 254, kU8, kU8, kU8},
    {"maxdam", 255, kU8, kU8, kU8},
    {"minmisdam", 256, kNone, kU8, kNone},
    {"maxmisdam", 257, kNone, kU8, kNone},
    {"2handmindam", 258, kNone, kU8, kNone},
    {"2handmaxdam", 259, kNone, kU8, kNone},
    {"rangeadder", 260, kNone, kU16, kNone},
    {"StrBonus", 262, kU16, kU16, kNone},
    {"DexBonus", 264, kU16, kU16, kNone},
    {"reqstr", 266, kU16, kU16, kNone},
    {"reqdex", 268, kU16, kU16, kNone},
    {"absorbs", 270, kU8, kNone, kNone},
    {"invwidth", 271, kU8, kU8, kU8},
    {"invheight", 272, kU8, kU8, kU8},
    {"block", 273, kU8, kNone, kNone},
    {"durability", 274, kU8, kU8, kNone},
    {"nodurability", 275, kU8, kU8, kU8},
    {"component", 277, kU8, kU8, kU8},
    {"rArm", 278, kU8, kNone, kNone},
    {"lArm", 279, kU8, kNone, kNone},
    {"Torso", 280, kU8, kNone, kNone},
    {"Legs", 281, kU8, kNone, kNone},
    {"rSPad", 282, kU8, kNone, kNone},
    {"lSPad", 283, kU8, kNone, kNone},
    {"2handed", 284, kNone, kU8, kNone},
    {"useable", 285, kU8, kU8, kU8},
    {"type", 286, kU16, kU16, kU16},
    {"type2", 288, kU16, kU16, kU16},
    {"dropsound", 292, kU16, kU16, kU16},
    {"usesound", 294, kU16, kU16, kU16},
    {"dropsfxframe", 296, kU8, kU8, kU8},
    {"unique", 297, kU8, kU8, kU8},
    {"quest", 298, kU16, kU8, kU8},
    {"questdiffcheck", 299, kNone, kU8, kU8},
    {"transparent", 300, kU8, kU8, kU8},
    {"transtbl", 301, kU16, kU8, kU16},
    {"lightradius", 303, kU8, kU8, kU8},
    {"belt", 304, kU16, kU8, kU8},
    {"autobelt", 305, kNone, kNone, kU8},
    {"stackable", 306, kU8, kU8, kU8},
    {"spawnable", 307, kU8, kU8, kU8},
    {"spellicon", 308, kNone, kNone, kI8},
    {"durwarning", 309, kU8, kU8, kU8},
    {"qntwarning", 310, kU8, kU8, kU8},
    {"hasinv", 311, kU8, kU8, kU8},
    {"gemsockets", 312, kU8, kU8, kU8},
    {"Transmogrify", 313, kNone, kNone, kU8},
    {"TMogMin", 314, kNone, kNone, kU8},
    {"TMogMax", 315, kNone, kNone, kU8},
    {"hit class", 316, kNone, kU8, kNone},
    {"1or2handed", 317, kNone, kU8, kNone},
    {"gemapplytype", 318, kU8, kU8, kU8},
    {"levelreq", 319, kU8, kU8, kU8},
    {"magic lvl", 320, kU8, kU8, kNone},
    {"Transform", 321, kU8, kU8, kU8},
    {"InvTrans", 322, kU8, kU8, kU8},
    {"compactsave", 323, kU8, kU8, kU8},
    {"SkipName", 324, kU8, kU8, kU8},
    {"nameable", 325, kU8, kNone, kNone},
    {"Nameable", 325, kNone, kU8, kU8},
};

// Columns after the vendor columns.
constexpr ItemColumn kTrailingColumns[] = {
    {"NightmareUpgrade", 412, kText4, kText4, kText4},
    {"HellUpgrade", 416, kText4, kText4, kText4},
    {"PermStoreItem", 420, kNone, kU32, kU8},
    {"multibuy", 421, kNone, kNone, kU8},
};

// Every vendor has five uint8 columns, named vendor + suffix; the suffix's block of 17 bytes
// starts at its offset and holds one byte per vendor, in this vendor order.
constexpr std::array<std::string_view, 17> kVendors = {
    "Akara", "Gheed", "Charsi", "Fara", "Lysander", "Drognan", "Hralti", "Alkor", "Ormus",
    "Elzix", "Asheara", "Cain", "Halbu", "Jamella", "Malah", "Larzuk", "Drehya",
};
// The blocks touch: 326 + 17 = 343, and so on up to MagicLvl, whose last byte is 410, just before
// NightmareUpgrade at 412. An eighteenth vendor would therefore run each block into the next.
constexpr struct {
  std::string_view suffix;
  uint32_t offset;
} kVendorBlocks[] = {{"Min", 326}, {"Max", 343}, {"MagicMin", 360}, {"MagicMax", 377}, {"MagicLvl", 394}};

// The switch covers every enumerator; the return after it handles a value outside the enum, which
// then counts as a missing column.
ItemField field_in(const ItemColumn& column, ItemTable table) {
  switch (table) {
    case ItemTable::armor: return column.armor;
    case ItemTable::weapons: return column.weapons;
    case ItemTable::misc: return column.misc;
  }
  return kNone;
}

// Walks the half-open range [begin, end) and skips rows of width 0, so a table's layout holds just
// the columns it really has, in row order.
void add_columns(Layout& layout, ItemTable table, const ItemColumn* begin, const ItemColumn* end) {
  for (const ItemColumn* column = begin; column != end; ++column) {
    const ItemField field = field_in(*column, table);
    if (field.width > 0) layout.add(column->header, column->offset, field.type, field.width);
  }
}

// Vendor columns go in vendor by vendor, not by offset: Akara takes 326, 343, 360, 377 and 394
// before Gheed starts at 327. The column for vendor v is at block offset + v, so CharsiMagicMin (v
// = 2) is at 360 + 2 = 362. These columns are uint8 in all three tables, which is why they need no
// ItemField.
Layout build_layout(ItemTable table) {
  Layout layout;
  add_columns(layout, table, std::begin(kLeadingColumns), std::end(kLeadingColumns));
  for (size_t v = 0; v < kVendors.size(); ++v) {
    for (const auto& block : kVendorBlocks) {
      layout.add(std::string(kVendors[v]) + std::string(block.suffix), block.offset + static_cast<uint32_t>(v),
                 FT_UINT8, 1);
    }
  }
  add_columns(layout, table, std::begin(kTrailingColumns), std::end(kTrailingColumns));
  return layout;
}

// Must equal the offset of the namestr row above, because item_column reads the index directly
// instead of asking the layout.
constexpr uint32_t kNameStringOffset = 244;

// The views point at string literals, so they stay valid for as long as a declaration keeps them.
// Here misc is also the fallback for a value outside the enum.
std::string_view table_name(ItemTable table) {
  switch (table) {
    case ItemTable::armor: return "armor";
    case ItemTable::weapons: return "weapons";
    case ItemTable::misc: break;
  }
  return "misc";
}

List item_list(ItemTable table) {
  switch (table) {
    case ItemTable::armor: return List::armor;
    case ItemTable::weapons: return List::weapons;
    case ItemTable::misc: break;
  }
  return List::misc;
}

}  // namespace

// The first call builds all three layouts, whichever table it asks for. As function-local statics
// they are ready even when called from another file's static initializer, and the returned
// reference stays valid so that declarations can store its address.
const Layout& item_layout(ItemTable table) {
  static const Layout armor = build_layout(ItemTable::armor);
  static const Layout weapons = build_layout(ItemTable::weapons);
  static const Layout misc = build_layout(ItemTable::misc);
  switch (table) {
    case ItemTable::armor: return armor;
    case ItemTable::weapons: return weapons;
    case ItemTable::misc: break;
  }
  return misc;
}

// Returned by value so that each table can add its own columns to its copy. The headers must exist
// in all three layouts, as these do, since the fields are looked up there.
LookupColumns item_lookups(ItemTable table) {
  LookupColumns columns(item_layout(table));
  columns.codes(List::itemtypes, {"type", "type2"})
      .codes(List::sounds, {"dropsound", "usesound"})
      .by_module(LookupKind::item_name, {"namestr"});
  return columns;
}

// Keeps only the address of lookups, so the caller's object has to outlive the declaration; a
// temporary would leave a dangling pointer. The name lists are moved in and owned by the result.
TableDeclaration item_declaration(ItemTable table, const LookupColumns& lookups, ItemNames names) {
  return {
      .module = table_name(table),
      .table = table_name(table),
      .record_size = kItemRecordSize,
      .layout = &item_layout(table),
      .lookups = &lookups,
      .accepted_columns = std::move(names.accepted_columns),
      .not_used_columns = std::move(names.not_used_columns),
      .provides = {{item_list(table), "code", ListCodes::typed}},
  };
}

// An empty handler tells the caller that the header is not handled here. For namestr the 16-bit
// index is turned into its string key, and item_code takes over when string_key_at gives no value.
// The handler returns true in both cases, so the cell is always written.
CellHandler item_column(std::string_view header) {
  if (header != "namestr") return {};
  return cell_of([](const Record& record, std::string& cell) {
    cell.assign(string_key_at(record.u16(kNameStringOffset), "dummy").value_or(item_code(record)));
    return true;
  });
}

// The code is copied into a std::string because item_code returns only a view. Without a list, the
// column is written and nothing is collected.
FillUnlisted code_as_name(std::optional<List> collect_into) {
  return key_column_writer("name", [](const Record& record) { return std::string(item_code(record)); }, collect_into);
}

// Column and list come from the declaration, but the field is fixed to the item code, so this fits
// only a provided list whose column is "code".
OverrideColumn code_collector(const ProvidedList& provided) {
  return text_collector(provided.column, kItemCodeOffset, kItemCodeWidth, provided.list);
}
