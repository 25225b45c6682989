// Samples of the unique and set tables and of gems, runes and books: uniqueitems, setitems,
// sets, uniqueprefix, uniquesuffix, uniquetitle, uniqueappellation, gems, runes, books.
#include "affix_samples.h"

namespace samples {
namespace {

using affix::add_columns;
using affix::add_family;
using affix::Cells;
using affix::Header;
using affix::template_text;

// Rows, names and codes are parallel lists joined by position: record 0 takes "The Gnasher" and
// "hax" and stands beside the row for "Hand Axe". A fifth item needs an entry in all three lists
// and a higher loop bound.
void uniqueitems(const SampleDirs& dirs) {
  Header header = {"index",        "version",      "enabled",    "ladder",  "rarity",    "nolimit",      "lvl",
                   "lvl req",      "code",         "*type",      "*uber",   "carry1",    "cost mult",    "cost add",
                   "chrtransform", "invtransform", "flippyfile", "invfile", "dropsound", "dropsfxframe", "usesound"};
  add_family(header, 1, 12, {"prop", "par", "min", "max"});
  header.push_back("*eol");
  const char* const kTypes[] = {"Hand Axe", "Axe", "Cap", "Ring"};
  std::vector<Cells> rows;
  for (const char* type : kTypes) rows.push_back({{"*type", type}, {"*uber", "0"}});
  dirs.write_template("uniqueitems", template_text(header, rows));
  const char* const kNames[] = {"The Gnasher", "Deathspade", "Biggin's Bonnet", "Nagelring"};
  const char* const kCodes[] = {"hax", "axe", "cap", "rin"};
  Bin bin(332);
  for (uint32_t i = 0; i < 4; ++i) {
    // The fourth record has three flag bits set (0x07), the others only the lowest, so both a
    // plain and a combined flag byte occur.
    bin.record().text(2, kNames[i]).u32(36, 0).text(40, kCodes[i]).u8(44, i == 3 ? 0x07 : 0x01).u32(48, 1);
    // The level values rise by 2 per record, 5, 7, 9, 11 at offset 52 and 3, 5, 7, 9 at 54, so the
    // second stays two below the first.
    bin.u16(52, static_cast<uint16_t>(5 + 2 * i))
        .u16(54, static_cast<uint16_t>(3 + 2 * i))
        .u8(56, static_cast<uint8_t>(i));
    bin.u8(57, static_cast<uint8_t>(i)).text(58, "flpaxe").text(90, "invaxe").u32(124, 5000).u32(128, 2000);
    bin.u16(132, static_cast<uint16_t>(i)).u16(134, 1).u32(136, 12);
    // Twelve property slots of 16 bytes (prop, par, min, max) start at 140. The first takes
    // property i with a range of 10 to 20; the second has equal bounds, a fixed 15.
    bin.i32(140, static_cast<int32_t>(i)).i32(144, 0).i32(148, 10).i32(152, 20);
    bin.i32(156, 2).i32(160, 5).i32(164, 15).i32(168, 15);
    // Slot n starts at 124 + 16 * n: slot 3 at 172 and slot 12 at 316, which ends exactly at the
    // record size of 332. Only the property number is set to -1; the slot's other three fields are
    // not written.
    for (uint32_t n = 3; n <= 12; ++n) bin.i32(124 + 16 * n, -1);
  }
  dirs.write_bin("uniqueitems", bin.bytes());
}

void setitems(const SampleDirs& dirs) {
  Header header = {"index",        "set",          "item",         "*item",    "rarity",     "lvl",
                   "lvl req",      "chrtransform", "invtransform", "invfile",  "flippyfile", "dropsound",
                   "dropsfxframe", "usesound",     "cost mult",    "cost add", "add func"};
  add_family(header, 1, 9, {"prop", "par", "min", "max"});
  // The letter comes after the number and varies faster than it: aprop1a, apar1a, amin1a, amax1a,
  // then aprop1b. add_family with tail "a" would put all five "a" groups before the first "b".
  for (int n = 1; n <= 5; ++n) {
    for (const char* part : {"a", "b"}) {
      for (const char* stem : {"aprop", "apar", "amin", "amax"}) header.push_back(stem + std::to_string(n) + part);
    }
  }
  header.push_back("*eol");
  const char* const kItems[] = {"Large Shield", "Amulet", "Grand Scepter", "Long Sword"};
  std::vector<Cells> rows;
  for (const char* item : kItems) rows.push_back({{"*item", item}});
  dirs.write_template("setitems", template_text(header, rows));
  const char* const kNames[] = {"Civerb's Ward", "Civerb's Icon", "Civerb's Cudgel", "Hsarus' Iron Fist"};
  const char* const kCodes[] = {"lrg", "amu", "gsc", "lsd"};
  Bin bin(440);
  for (uint32_t i = 0; i < 4; ++i) {
    // The value at 44 points to a set by its position in the sets sample: the three Civerb's items
    // have 0, and "Hsarus' Iron Fist" has 1 for "Hsarus' Defense".
    bin.record().text(2, kNames[i]).text(40, kCodes[i]).i32(44, i == 3 ? 1 : 0).u16(48, 9).u16(50, 13).u32(52, 1);
    bin.i32(56, 5000).i32(60, 2000).u8(64, static_cast<uint8_t>(i)).u8(65, 1).text(66, "flplrg").text(98, "invlrg");
    // Only the second item has a nonzero byte at 135.
    bin.u16(130, static_cast<uint16_t>(i)).u16(132, 2).u8(134, 12).u8(135, static_cast<uint8_t>(i == 1 ? 2 : 0));
    bin.i32(136, static_cast<int32_t>(i)).i32(140, 0).i32(144, 15).i32(148, 15);
    bin.i32(152, 3).i32(156, 2).i32(160, 1).i32(164, 3);
    // The nine plain properties start at 136, so slot n is at 120 + 16 * n; slot 9 is at 264 and
    // ends at 280, where the "a" and "b" pairs begin.
    for (uint32_t n = 3; n <= 9; ++n) bin.i32(120 + 16 * n, -1);
    bin.i32(280, 1).i32(284, 0).i32(288, 25).i32(292, 25).i32(296, 2).i32(300, 4).i32(304, 10).i32(308, 10);
    // A pair takes 32 bytes, "a" at 248 + 32 * n and "b" 16 bytes later. Pair 1, set above, is at
    // 280 and 296; pair 5 is at 408 and 424 and ends at the record size of 440.
    for (uint32_t n = 2; n <= 5; ++n) bin.i32(248 + 32 * n, -1).i32(264 + 32 * n, -1);
  }
  dirs.write_bin("setitems", bin.bytes());
}

void sets(const SampleDirs& dirs) {
  Header header = {"index", "name", "version", "level"};
  // These pairs are numbered from 2, not 1, so the first columns are PCode2a to PMax2a; the
  // offsets below count from the same number.
  for (int n = 2; n <= 5; ++n) {
    for (const char* part : {"a", "b"}) {
      for (const char* stem : {"PCode", "PParam", "PMin", "PMax"}) header.push_back(stem + std::to_string(n) + part);
    }
  }
  add_family(header, 1, 8, {"FCode", "FParam", "FMin", "FMax"});
  header.push_back("*eol");
  const char* const kNames[] = {"Civerb's Vestments", "Hsarus' Defense", "Cleglaw's Brace", "Iratha's Finery"};
  std::vector<Cells> rows;
  for (const char* name : kNames) rows.push_back({{"index", name}, {"level", "9"}});
  dirs.write_template("sets", template_text(header, rows));
  Bin bin(296);
  for (uint16_t i = 0; i < 4; ++i) {
    bin.record().u16(0, i).u16(2, static_cast<uint16_t>(10 + i)).u32(4, 0);
    bin.i32(16, 2).i32(20, 0).i32(24, 15).i32(28, 15).i32(32, 3).i32(36, 2).i32(40, 5).i32(44, 5);
    // Pair n has "a" at 32 * n - 48 and "b" at 32 * n - 32. Pair 2, set above, is at 16 and 32;
    // pair 5 is at 112 and 128 and ends at 144, where the F slots start.
    for (uint32_t n = 3; n <= 5; ++n) bin.i32(32 * n - 48, -1).i32(32 * n - 32, -1);
    bin.i32(144, 1).i32(148, 0).i32(152, 50).i32(156, 50).i32(160, 0).i32(164, 1).i32(168, 10).i32(172, 20);
    // F slot n is at 128 + 16 * n, so slots 1 and 2 above are at 144 and 160, and this clears 176
    // to 256.
    for (uint32_t n = 3; n <= 8; ++n) bin.i32(128 + 16 * n, -1);
  }
  dirs.write_bin("sets", bin.bytes());
}

// A name part table: four string indexes, one of them 65535 (no string).
void write_name_parts(const SampleDirs& dirs, const char* table_name, std::initializer_list<uint16_t> indexes,
                      bool namco) {
  Header header = {"Name"};
  if (namco) header.push_back("Namco");
  // The Namco cells are given in either case: template_text looks up only the header's columns, so
  // without that column they are ignored. Callers must pass four indexes to match these four rows.
  std::vector<Cells> rows = {{{"Namco", "Lord"}}, {}, {{"Namco", "Sir"}}, {}};
  dirs.write_template(table_name, template_text(header, rows));
  Bin bin(2);
  for (const uint16_t index : indexes) bin.record().u16(0, index);
  dirs.write_bin(table_name, bin.bytes());
}

void uniqueprefix(const SampleDirs& dirs) { write_name_parts(dirs, "uniqueprefix", {0, 1, 10000, 65535}, false); }
void uniquesuffix(const SampleDirs& dirs) { write_name_parts(dirs, "uniquesuffix", {2, 3, 10001, 65535}, false); }
// The only one of the four name tables with the Namco column.
void uniquetitle(const SampleDirs& dirs) { write_name_parts(dirs, "uniquetitle", {4, 5, 20000, 65535}, true); }
void uniqueappellation(const SampleDirs& dirs) {
  write_name_parts(dirs, "uniqueappellation", {6, 7, 20001, 65535}, false);
}

void gems(const SampleDirs& dirs) {
  Header full = {"name", "letter", "transform", "code", "nummods"};
  for (const char* item_class : {"weaponMod", "helmMod", "shieldMod"}) {
    for (int n = 1; n <= 3; ++n) {
      for (const char* part : {"Code", "Param", "Min", "Max"}) full.push_back(item_class + std::to_string(n) + part);
    }
  }
  // No cell is filled, but the four empty maps are needed to give one row per record.
  dirs.write_template("gems", template_text(full, {{}, {}, {}, {}}));
  const char* const kNames[] = {"Chipped Amethyst", "Flawed Amethyst", "Amethyst", "Chipped Ruby"};
  Bin bin(192);
  for (uint32_t i = 0; i < 4; ++i) {
    bin.record()
        .text(0, kNames[i])
        .text(32, i < 3 ? "a" : "r")
        .u32(40, i)
        .u8(46, 3)
        .u8(47, static_cast<uint8_t>(i < 3 ? 3 : 1));
    // Each item class has 48 bytes, three mods of 16: weapon from 48, helm from 96, shield from
    // 144. The weapon bounds are equal and grow with i: 10, 20, 30, 40.
    bin.u32(48, 1).i32(56, 10 + 10 * static_cast<int32_t>(i)).i32(60, 10 + 10 * static_cast<int32_t>(i));
    bin.u32(96, 2).i32(104, 3).i32(108, 3).u32(144, 0).i32(152, 8).i32(156, 8);
    // Mods 2 and 3 of all three classes are unset. For n = 2 the offsets are 64, 112 and 160; for
    // n = 3 they are 80, 128 and 176, the last mod ending at the record size of 192.
    for (uint32_t n = 2; n <= 3; ++n)
      bin.u32(32 + 16 * n, 0xFFFFFFFFU).u32(80 + 16 * n, 0xFFFFFFFFU).u32(128 + 16 * n, 0xFFFFFFFFU);
  }
  dirs.write_bin("gems", bin.bytes());
}

void runes(const SampleDirs& dirs) {
  Header header = {"Name", "Rune Name", "complete", "server"};
  add_family(header, 1, 6, {"itype"});
  add_family(header, 1, 3, {"etype"});
  header.push_back("*runes");
  add_family(header, 1, 6, {"Rune"});
  add_family(header, 1, 7, {"T1Code", "T1Param", "T1Min", "T1Max"});
  header.push_back("eol");
  const char* const kRunes[] = {"Nef Tir", "Tal Eth", "Ith El Eth", "Ort Sol"};
  std::vector<Cells> rows;
  for (const char* runes : kRunes) rows.push_back({{"*runes", runes}});
  dirs.write_template("runes", template_text(header, rows));
  const char* const kNames[] = {"Runeword1", "Runeword2", "Runeword3", "Runeword4"};
  const char* const kWords[] = {"Steel", "Stealth", "Malice", "Lore"};
  Bin bin(288);
  for (uint32_t i = 0; i < 4; ++i) {
    bin.record().text(0, kNames[i]).text(64, kWords[i]).u8(128, 1).u8(129, 0);
    // Six 16-bit item types start at 134 and three excluded ones at 146. Only the first record
    // excludes a type.
    bin.u16(134, static_cast<uint16_t>(i)).u16(136, 65535).u16(146, i == 0 ? 3 : 65535);
    // Two runes and then 0xFFFFFFFF. The remainder wraps the second one, so the fourth record has
    // runes 3 and 0.
    bin.u32(152, i).u32(156, (i + 1) % 4).u32(160, 0xFFFFFFFFU);
    bin.i32(176, static_cast<int32_t>(i)).i32(180, i == 2 ? 1 : 0).i32(184, 20).i32(188, 20);
    bin.i32(192, 3).i32(196, -1).i32(200, 10).i32(204, 10);
    // Property slot n is at 160 + 16 * n, so slots 1 and 2 above are at 176 and 192, and slot 7 at
    // 272 ends at the record size of 288.
    for (uint32_t n = 3; n <= 7; ++n) bin.i32(160 + 16 * n, -1);
  }
  dirs.write_bin("runes", bin.bytes());
}

void books(const SampleDirs& dirs) {
  const Header header = {"Name",      "Namco",       "Completed", "ScrollSpellCode", "BookSpellCode", "pSpell",
                         "SpellIcon", "ScrollSkill", "BookSkill", "BaseCost",        "CostPerCharge"};
  dirs.write_template("books", template_text(header, {{{"Namco", "Identify Book"}}, {{"Namco", "Town Portal Book"}}}));
  Bin bin(32);
  bin.record().u16(0, 8).u8(2, 1).u32(4, 1).u32(8, 0).u32(12, 1).u32(16, 100).u32(20, 10).text(24, "isc").text(28,
                                                                                                               "ibk");
  bin.record().u16(0, 9).u8(2, 2).u32(4, 2).u32(8, 2).u32(12, 3).u32(16, 150).u32(20, 15).text(24, "tsc").text(28,
                                                                                                               "tbk");
  // A third record beside two template rows, with 65535 and 0xFF in its first fields and neither
  // scroll nor book code written.
  bin.record().u16(0, 65535).u8(2, 0xFF).u32(4, 0).u32(8, 0).u32(12, 0).u32(16, 10).u32(20, 1);
  dirs.write_bin("books", bin.bytes());
}

}  // namespace

// As in the other sample files, each function is local to its file and has to be registered in it.
REGISTER_SAMPLE(uniqueitems, uniqueitems);
REGISTER_SAMPLE(setitems, setitems);
REGISTER_SAMPLE(sets, sets);
REGISTER_SAMPLE(uniqueprefix, uniqueprefix);
REGISTER_SAMPLE(uniquesuffix, uniquesuffix);
REGISTER_SAMPLE(uniquetitle, uniquetitle);
REGISTER_SAMPLE(uniqueappellation, uniqueappellation);
REGISTER_SAMPLE(gems, gems);
REGISTER_SAMPLE(runes, runes);
REGISTER_SAMPLE(books, books);

}  // namespace samples
