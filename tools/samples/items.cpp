// Samples of the item tables: itemtypes, itemstatcost, armor, weapons, misc (with the
// text-only weaponclass table). Item types 0-5 are armo, helm, weap, axe, poti, elix; one type
// (weap) makes treasure classes, so the run's tc offset becomes 33.
#include <array>

#include "sample_kit.h"

namespace samples {
namespace {

using Header = std::vector<std::string>;
using Rows = std::vector<std::vector<std::string>>;

// Armor, weapons and misc share this record size and many offsets, which is why stock() can serve
// all three.
constexpr uint32_t kItemSize = 424;
// Marks an absent 16-bit reference. Zero can't do that, because 0 is a real index: the helm type
// names armo, record 0, as its parent.
constexpr uint16_t kNone16 = 0xFFFF;
// Marks an absent formula. Offset 0 is where the first formula of a code file starts, so it has to
// stay usable.
constexpr uint32_t kNoFormula = 0xFFFFFFFF;

// A template: the header, then one row per entry of cells (its leading cells; the rest empty).
std::string rows_for(const Header& header, const std::vector<std::vector<std::string>>& cells) {
  Rows rows = {header};
  for (const auto& given : cells) {
    std::vector<std::string> row(header.size());
    // Bounded by both sizes: missing cells stay empty, and cells beyond the header are dropped, so
    // every row has the header's width.
    for (size_t i = 0; i < given.size() && i < row.size(); ++i) row[i] = given[i];
    rows.push_back(row);
  }
  return table(rows);
}

// Record order matters beyond this function. The parent fields at 4 and 6 hold record indexes from
// this same table, and armor, weapons and misc store such indexes as their item type. Inserting or
// moving a type means changing all of those numbers.
void itemtypes(const SampleDirs& dirs) {
  const Header header = {"ItemType",  "Code",      "Equiv1",    "Equiv2",    "Repair",   "Body",     "BodyLoc1",
                         "BodyLoc2",  "Shoots",    "Quiver",    "Throwable", "Reload",   "ReEquip",  "AutoStack",
                         "Magic",     "Rare",      "Normal",    "Charm",     "Gem",      "Beltable", "MaxSock1",
                         "MaxSock25", "MaxSock40", "TreasureClass", "Rarity", "StaffMods", "CostFormula", "Class",
                         "VarInvGfx", "InvGfx1",   "InvGfx2",   "InvGfx3",   "InvGfx4",  "InvGfx5",  "InvGfx6",
                         "StorePage", "*eol"};
  dirs.write_template("itemtypes", rows_for(header, {{"Any Armor"}, {"Helm"}, {"Weapon"}, {"Axe"}, {"Potion"},
                                                     {"Elixir"}}));
  Bin bin(228);
  // Code, Equiv1, Equiv2, Body, BodyLoc1, BodyLoc2, TreasureClass, StaffMods, Class, StorePage
  bin.record().text(0, "armo").u16(4, kNone16).u16(6, kNone16).u16(12, kNone16).u16(14, kNone16).u8(8, 1)
      .u8(34, 0).u8(31, 0).u8(33, 0);
  // The parent at 4 is 0, armo. The 2 at offset 35 goes with the two picture names that follow,
  // each in its own 32-byte slot. Six such slots from 36 end at 228, the record size, matching
  // InvGfx1 to InvGfx6.
  bin.record().text(0, "helm").u16(4, 0).u16(6, kNone16).u16(12, kNone16).u16(14, kNone16).u8(8, 1).u8(9, 1)
      .u8(10, 1).u8(11, 1).u8(26, 1).u8(27, 2).u8(28, 2).u8(20, 1).u8(21, 1).u8(22, 1).u8(34, 0).u8(31, 1).u8(33, 2)
      .u8(35, 2).text(36, "invcap").text(68, "invcap2");
  // No other type writes offsets 29 and 30. The tc offset given at the top of the file counts on
  // weap being the single type that makes treasure classes.
  bin.record().text(0, "weap").u16(4, kNone16).u16(6, kNone16).u16(12, kNone16).u16(14, kNone16).u8(8, 1)
      .u8(29, 1).u8(30, 3).u8(34, 1);
  // The code is padded with a space to the full four characters. The parent is 2, weap.
  bin.record().text(0, "axe ").u16(4, 2).u16(6, kNone16).u16(12, kNone16).u16(14, kNone16).u8(8, 1).u8(9, 1)
      .u8(10, 2).u8(11, 3).u8(26, 2).u8(27, 4).u8(28, 5).u8(32, 1).u8(34, 1).u8(31, 3).u8(33, 3);
  bin.record().text(0, "poti").u16(4, kNone16).u16(6, kNone16).u16(12, kNone16).u16(14, kNone16).u8(19, 1)
      .u8(25, 1).u8(34, 2).u8(31, 0).u8(33, 0);
  // The parent is 4, poti, so an item of type 5 is also a potion through its type.
  bin.record().text(0, "elix").u16(4, 4).u16(6, kNone16).u16(12, kNone16).u16(14, kNone16).u8(24, 1).u8(34, 3)
      .u8(31, 0).u8(33, 0);
  dirs.write_bin("itemtypes", bin.bytes());
}

// Writes five stats, where the first four differ only in number, strings and priority. maxhp is
// the special case: it has other flags and gets extra fields once the loop is done.
void itemstatcost(const SampleDirs& dirs) {
  const Header header = {
      "Stat",         "ID",          "Send Other",  "Signed",        "Send Bits",   "Send Param Bits", "UpdateAnimRate",
      "Saved",        "CSvSigned",   "CSvBits",     "CSvParam",      "fCallback",   "fMin",            "MinAccr",
      "Encode",       "Add",         "Multiply",    "Divide",        "ValShift",    "1.09-Save Bits",  "1.09-Save Add",
      "Save Bits",    "Save Add",    "Save Param Bits", "keepzero",  "op",          "op param",        "op base",
      "op stat1",     "op stat2",    "op stat3",    "direct",        "maxstat",     "itemspecific",    "damagerelated",
      "itemevent1",   "itemeventfunc1", "itemevent2", "itemeventfunc2", "descpriority", "descfunc",       "descval",
      "descstrpos",   "descstrneg",  "descstr2",    "dgrp",          "dgrpfunc",    "dgrpval",         "dgrpstrpos",
      "dgrpstrneg",   "dgrpstr2",    "stuff",       "*eol"};
  dirs.write_template("itemstatcost",
                      rows_for(header, {{"strength"}, {"energy"}, {"dexterity"}, {"vitality"}, {"maxhp"}}));
  Bin bin(324);
  const struct {
    uint32_t id;
    // The digits in these names are the byte offsets the flags are written to. The bytes are
    // stored as given, without being assembled from the separate template columns.
    uint8_t flags4, flags5;
    uint16_t descstrpos, descstrneg, descpriority;
    int32_t save_add;
  } stats[] = {
      {0, 0x02, 0x10, 0, 1, 67, 32},    {1, 0x02, 0x10, 2, 3, 63, 32},    {2, 0x02, 0x10, 4, 5, 65, 32},
      {3, 0x02, 0x10, 6, 7, 63, 32},    {7, 0x13, 0x3E, 10000, 10001, 59, 32},
  };
  for (uint16_t i = 0; i < std::size(stats); ++i) {
    const auto& s = stats[i];
    // Fields that may refer to another stat or string start out as kNone16. The plain stats keep
    // that state; only the last record has some of them replaced below. Offset 62 is 1 for the
    // first four records and 0 for maxhp.
    bin.record().u32(0, s.id).u8(4, s.flags4).u8(5, s.flags5).u8(8, 11).u8(10, 10).u32(12, 1024).i32(16, 4)
        .u32(20, 125).u8(25, 8).u8(26, 7).i32(28, s.save_add).i32(32, 32).u16(50, kNone16).u16(52, s.descpriority)
        .u8(54, 1).u8(55, 1).u16(56, s.descstrpos).u16(58, s.descstrneg).u16(60, kNone16).u16(62, i < 4 ? 1 : 0)
        .u8(64, 1).u8(65, 1).u16(66, 20000).u16(68, 20001).u16(70, kNone16).u16(72, kNone16).u16(74, kNone16)
        .u16(86, kNone16).u16(88, kNone16).u16(90, kNone16).u16(92, kNone16).u32(320, 6);
  }
  // maxhp: capped by vitality, raised through an event, computed from strength.
  bin.u16(50, 3).u16(72, 0).u16(76, 2).u16(74, 3).u16(78, 1).u8(84, 2).u8(85, 4).u16(86, 1).u16(88, 0).u16(90, 2)
      .u32(80, 1);
  dirs.write_bin("itemstatcost", bin.bytes());
}

// The 85 vendor columns: five per vendor.
Header vendor_columns() {
  static const std::array<const char*, 17> vendors = {"Akara", "Gheed",  "Charsi", "Fara",    "Lysander", "Drognan",
                                                      "Hralti", "Alkor", "Ormus",  "Elzix",   "Asheara",  "Cain",
                                                      "Halbu",  "Jamella", "Malah", "Larzuk", "Drehya"};
  Header columns;
  for (const char* vendor : vendors) {
    for (const char* suffix : {"Min", "Max", "MagicMin", "MagicMax", "MagicLvl"}) {
      columns.push_back(std::string(vendor) + suffix);
    }
  }
  return columns;
}

// Takes front by value, so the caller's list is untouched and the nested calls can pass a
// temporary straight in.
Header joined(Header front, const Header& back) {
  front.insert(front.end(), back.begin(), back.end());
  return front;
}

// Vendor stock: Charsi (v = 2) and Larzuk (v = 15) sell everything, Akara (v = 0) magic items.
void stock(Bin& bin) {
  for (uint32_t v : {2U, 15U}) bin.u8(326 + v, 1).u8(343 + v, 3);
  bin.u8(360, 1).u8(377, 1).u8(394, 30);
}

// Each entry of items supplies what differs between the four pieces; everything else is fixed or
// computed from the index. Entries and template names correspond by position, so Cap is cap and
// Sash is lbl.
void armor(const SampleDirs& dirs) {
  const Header header = joined(
      joined({"name",       "version",  "compactsave", "rarity",    "spawnable",    "minac",      "maxac",
              "absorbs",    "speed",    "reqstr",      "reqdex",    "block",        "durability", "nodurability",
              "level",
              "levelreq",   "cost",     "gamble cost", "code",      "namestr",      "magic lvl",  "auto prefix",
              "alternategfx", "OpenBetaGfx", "normcode", "ubercode", "ultracode",   "spelloffset", "component",
              "invwidth",   "invheight", "hasinv",     "gemsockets", "gemapplytype", "flippyfile", "invfile",
              "uniqueinvfile", "setinvfile", "rArm",     "lArm",      "Torso",        "Legs",       "rSPad",
              "lSPad",      "useable",  "throwable",   "stackable", "minstack",     "maxstack",   "type",
              "type2",      "dropsound", "dropsfxframe", "usesound", "unique",      "transparent", "transtbl",
              "quivered",   "lightradius", "belt",     "quest",     "missiletype",  "durwarning", "qntwarning",
              "mindam",     "maxdam",   "StrBonus",    "DexBonus",  "gemoffset",    "bitfield1"},
             vendor_columns()),
      {"Source Art", "Game Art", "Transform", "InvTrans", "SkipName", "NightmareUpgrade", "HellUpgrade", "nameable"});
  dirs.write_template("armor", rows_for(header, {{"Cap"}, {"Skull Cap"}, {"Buckler"}, {"Sash"}}));
  const struct {
    const char* code;
    const char* upgrade;
    // Record index in itemtypes: 1 is helm for the two caps, 0 is armo for the buckler and the
    // sash.
    uint16_t type;
    uint32_t minac, maxac, cost;
    uint8_t level, block, width, height, belt;
  } items[] = {
      {"cap", "xap", 1, 3, 5, 33, 1, 0, 2, 2, 0},
      {"skp", "xkp", 1, 8, 11, 65, 5, 0, 2, 2, 0},
      {"buc", "xuc", 0, 4, 6, 45, 1, 10, 2, 2, 0},
      {"lbl", "zlb", 0, 2, 2, 40, 3, 0, 2, 1, 1},
  };
  Bin bin(kItemSize);
  for (uint16_t i = 0; i < std::size(items); ++i) {
    const auto& it = items[i];
    // File names are built from the code, so cap gives flpcap and invcap. The upgrade code is
    // stored three times, at 136, 412 and 416, while the code at 140 is the same for all four.
    bin.record().text(0, std::string("flp") + it.code).text(32, std::string("inv") + it.code).text(128, it.code)
        .text(132, it.code).text(136, it.upgrade).text(140, "uap").text(144, it.code).u32(204, it.minac)
        .u32(208, it.maxac).u32(212, it.cost * 10).u32(224, it.cost).u16(244, static_cast<uint16_t>(10000 + i))
        .u8(246, 100).u16(248, kNone16).u16(250, 0).u8(252, 1).u8(253, it.level).u16(266, static_cast<uint16_t>(i * 5))
        .u8(271, it.width).u8(272, it.height).u8(273, it.block).u8(274, 12).u8(277, static_cast<uint8_t>(i))
        .u8(278, 1).u8(285, 0).u16(286, it.type).u16(288, kNone16).u16(292, i).u16(294, static_cast<uint16_t>(3 - i))
        .u8(296, 12).u16(304, it.belt).u8(307, 1).u8(309, 3).u8(312, 2).u8(319, it.level).u8(323, 1)
        .text(412, it.upgrade).text(416, it.upgrade);
    // Bytes 254 and 255 are the ones weapons() fills with mindam and maxdam, so the buckler deals
    // 1 to 3. The test is by index and has to follow the buckler if the list is reordered.
    if (i == 2) bin.u8(254, 1).u8(255, 3).u16(262, 100);  // the buckler bashes
    stock(bin);
  }
  dirs.write_bin("armor", bin.bytes());
}

// Follows the same scheme as armor(), with damage, speed and weapon classes in place of armor
// values, and then writes the weaponclass template.
void weapons(const SampleDirs& dirs) {
  const Header header = joined(
      joined({"name",       "type",      "type2",       "code",       "alternateGfx", "namestr",    "version",
              "compactsave", "rarity",   "spawnable",   "mindam",     "maxdam",       "1or2handed", "2handed",
              "2handmindam", "2handmaxdam", "minmisdam", "maxmisdam",  "rangeadder",   "speed",      "StrBonus",
              "DexBonus",   "reqstr",    "reqdex",      "durability", "nodurability", "level",      "levelreq",
              "cost",       "gamble cost", "magic lvl", "auto prefix", "OpenBetaGfx", "normcode",   "ubercode",
              "ultracode",  "wclass",    "2handedwclass", "component", "hit class",   "invwidth",   "invheight",
              "stackable",  "minstack",  "maxstack",    "spawnstack", "flippyfile",   "invfile",    "uniqueinvfile",
              "setinvfile", "hasinv",    "gemsockets",  "gemapplytype", "special",    "useable",    "dropsound",
              "dropsfxframe", "usesound", "unique",     "transparent", "transtbl",    "quivered",   "lightradius",
              "belt",       "quest",     "questdiffcheck", "missiletype", "durwarning", "qntwarning", "gemoffset",
              "bitfield1"},
             vendor_columns()),
      {"Source Art", "Game Art", "Transform", "InvTrans", "SkipName", "NightmareUpgrade", "HellUpgrade", "Nameable",
       "PermStoreItem"});
  dirs.write_template("weapons", rows_for(header, {{"Hand Axe"}, {"Axe"}, {"Short Sword"}, {"Long Sword"}}));
  const struct {
    const char* code;
    const char* upgrade;
    // The two axes use type 3, axe; the swords use type 2, weap itself, as there is no sword type.
    uint16_t type;
    // Signed because the long sword has -10. The cast at offset 216 keeps the bit pattern, so -10
    // is stored as 0xFFF6 and reads back correctly as a signed 16-bit number.
    int16_t speed;
    uint8_t mindam, maxdam, hit_class, width, height;
    const char* wclass;
  } items[] = {
      {"hax", "9ha", 3, 0, 3, 6, 1, 1, 3, "1hs"},
      {"axe", "9ax", 3, 10, 4, 11, 1, 2, 3, "1hs"},
      {"ssd", "9ss", 2, 0, 2, 7, 2, 1, 3, "1hs"},
      {"lsd", "9ls", 2, -10, 3, 19, 3, 2, 3, "1ht"},
  };
  Bin bin(kItemSize);
  for (uint16_t i = 0; i < std::size(items); ++i) {
    const auto& it = items[i];
    bin.record().text(0, std::string("flp") + it.code).text(32, std::string("inv") + it.code).text(128, it.code)
        .text(132, it.code).text(136, it.upgrade).text(140, "7wa").text(144, it.code).text(192, it.wclass)
        .text(196, "2hs").u32(212, 2000u + i).u16(216, static_cast<uint16_t>(it.speed)).u32(224, 100u * (i + 1))
        .u16(244, static_cast<uint16_t>(20000 + i)).u16(246, 0).u16(248, kNone16).u16(250, 0).u8(252, 3)
        .u8(253, static_cast<uint8_t>(3 + i)).u8(254, it.mindam).u8(255, it.maxdam).u16(262, 100).u16(266, 25)
        .u8(271, it.width).u8(272, it.height).u8(274, 28).u8(277, 5).u16(286, it.type).u16(288, kNone16)
        .u16(292, 2).u16(294, 1).u8(296, 12).u8(307, 1).u8(309, 3).u8(312, 2).u8(316, it.hit_class)
        .u8(319, static_cast<uint8_t>(i)).u8(323, 1).text(412, it.upgrade).text(416, it.upgrade);
    stock(bin);
  }
  dirs.write_bin("weapons", bin.bytes());
  // Has no binary half. It lists the three codes the records above use: 1hs and 1ht at 192, 2hs at
  // 196.
  dirs.write_template("weaponclass", table({{"Weapon Class", "Code"},
                                            {"One Hand Swing", "1hs"},
                                            {"One Hand Thrust", "1ht"},
                                            {"Two Hand Swing", "2hs"}}));
}

// Covers items with and without a formula. The template rows start with an empty cell because the
// readable name goes in the second column, *name, and the flavor text in the third.
void misc(const SampleDirs& dirs) {
  const Header header = joined(
      joined({"name",        "*name",      "szFlavorText", "compactsave", "version",   "level",        "levelreq",
              "rarity",      "spawnable",  "speed",        "nodurability", "cost",     "gamble cost",  "code",
              "alternategfx", "namestr",   "component",    "invwidth",     "invheight", "hasinv",      "gemsockets",
              "gemapplytype", "flippyfile", "invfile",     "uniqueinvfile", "Transmogrify", "TMogType",  "TMogMin",
              "TMogMax",     "useable",    "throwable",    "type",         "type2",     "dropsound",    "dropsfxframe",
              "usesound",    "unique",     "transparent",  "transtbl",     "lightradius", "belt",       "autobelt",
              "stackable",   "minstack",   "maxstack",     "spawnstack",   "quest",     "questdiffcheck", "missiletype",
              "spellicon",   "pSpell",     "state",        "cstate1",      "cstate2",   "len",          "stat1",
              "calc1",       "stat2",      "calc2",        "stat3",        "calc3",     "spelldesc",    "spelldescstr",
              "spelldesccalc", "durwarning", "qntwarning", "gemoffset",    "BetterGem", "bitfield1",
              "auto prefix", "mindam",     "maxdam"},
             vendor_columns()),
      {"Source Art", "Game Art", "Transform", "InvTrans", "SkipName", "NightmareUpgrade", "HellUpgrade", "Nameable",
       "PermStoreItem", "multibuy", "special", "*eol"});
  dirs.write_template("misc", rows_for(header, {{"", "Elixir", "A bitter draught"},
                                                {"", "Healing Potion", "Tastes of cherries"},
                                                {"", "Mana Potion", "Tastes of ink"},
                                                {"", "Gold", ""},
                                                {"", "Key", "Opens one lock"}}));
  const struct {
    const char* code;
    uint16_t type;
    uint8_t rarity;
    // An offset into compiled formula code, or kNoFormula. The zeros are real offsets, not blanks.
    uint32_t calc1;
    uint16_t state, stat1;
  } items[] = {
      {"elx", 5, 231, 0, 0, 0},
      {"hp1", 4, 1, 0, 1, 1},
      {"mp1", 4, 1, kNoFormula, 2, 2},
      {"gld", 4, 0, kNoFormula, kNone16, kNone16},
      {"key", 4, 3, kNoFormula, kNone16, kNone16},
  };
  Bin bin(kItemSize);
  for (uint16_t i = 0; i < std::size(items); ++i) {
    const auto& it = items[i];
    // True when the item has a formula, whatever it is called: elx and hp1 qualify, but mp1
    // doesn't, although its row is named Mana Potion. mp1 still stores its own state and stat,
    // which don't depend on this flag.
    const bool potion = it.calc1 != kNoFormula;
    bin.record().text(0, std::string("flp") + it.code).text(32, std::string("inv") + it.code).text(128, it.code)
        .text(144, it.code).u32(148, potion ? 1 : 0).u16(152, it.state).u16(154, potion ? 3 : kNone16)
        .u16(156, kNone16).u16(158, it.stat1).u16(160, kNone16).u16(162, kNone16).u32(164, it.calc1)
        .u32(168, kNoFormula).u32(172, kNoFormula).u32(176, it.calc1).u16(180, potion ? 1 : 0)
        .u16(182, potion ? static_cast<uint16_t>(10 + i) : kNone16).u32(184, it.calc1)
        .text(188, potion ? "gpv" : "").u32(212, 50).u8(216, 0).u32(224, 30u * (i + 1)).u32(228, 1).u32(232, 1)
        .u16(240, 0).u16(244, static_cast<uint16_t>(i)).u8(246, 0).u16(248, kNone16).u8(252, it.rarity)
        .u8(253, static_cast<uint8_t>(i + 1)).u8(271, 1).u8(272, 1).u8(275, 1).u8(277, 16).u8(285, potion ? 1 : 0)
        .u16(286, it.type).u16(288, kNone16).u16(292, 3).u16(294, 0).u8(296, 12).u8(305, potion ? 1 : 0)
        .u8(306, i == 3 ? 1 : 0).u8(307, 1).u8(308, static_cast<uint8_t>(potion ? 0xFF : 0)).u8(319, 0)
        .text(412, "xxx").text(416, "xxx").u8(420, i == 1 ? 1 : 0).u8(421, potion ? 1 : 0);
    stock(bin);
  }
  dirs.write_bin("misc", bin.bytes());
}

}  // namespace

REGISTER_SAMPLE(itemtypes, itemtypes);
REGISTER_SAMPLE(itemstatcost, itemstatcost);
REGISTER_SAMPLE(armor, armor);
// Also produces weaponclass, which therefore has no entry of its own.
REGISTER_SAMPLE(weapons, weapons);
REGISTER_SAMPLE(misc, misc);

}  // namespace samples
