// Samples of the property and affix tables: properties, MagicPrefix, MagicSuffix, automagic,
// RarePrefix, RareSuffix, qualityitems, lowqualityitems.
#include "affix_samples.h"

namespace samples {
namespace {

using affix::add_columns;
using affix::add_family;
using affix::Cells;
using affix::Header;
using affix::template_text;

// Template rows and records pair by position, five of each: "enhanced damage" belongs to code 1. A
// new description also needs a higher loop bound below.
void properties(const SampleDirs& dirs) {
  Header header = {"code", "*done"};
  add_family(header, 1, 7, {"set", "val", "func", "stat"});
  add_columns(header, {"*desc", "*param", "*min", "*max", "*notes", "*eol"});
  const char* const kDescriptions[] = {"armor class", "enhanced damage", "strength", "fire resist", "life"};
  std::vector<Cells> rows;
  for (const char* description : kDescriptions) rows.push_back({{"*done", "1"}, {"*desc", description}});
  dirs.write_template("properties", template_text(header, rows));
  Bin bin(46);
  for (uint16_t code = 0; code < 5; ++code) {
    // Each column family has its own run of seven slots, so the parts of one function lie apart:
    // slot 1 uses offsets 2, 10, 24 and 32, slot 2 uses 3, 12, 25 and 34.
    bin.record().u16(0, code).u8(2, 1).u16(10, code).u8(24, static_cast<uint8_t>(code + 1));
    bin.u16(32, static_cast<uint16_t>(code % 4));
    if (code == 1) bin.u8(3, 2).u16(12, 1).u8(25, 7).u16(34, 3);  // a second function
  }
  dirs.write_bin("properties", bin.bytes());
}

Header magic_affix_header() {
  Header header = {"Name",     "version",       "spawnable", "rare",          "level",     "maxlevel",
                   "levelreq", "classspecific", "class",     "classlevelreq", "frequency", "group"};
  add_family(header, 1, 3, {"mod"}, "code");
  // add_family puts the number outermost, so one call per tail would give mod1param, mod2param,
  // mod3param. These columns must run mod1param, mod1min, mod1max, mod2param instead.
  for (int n = 1; n <= 3; ++n) {
    for (const char* part : {"param", "min", "max"}) header.push_back("mod" + std::to_string(n) + part);
  }
  add_columns(header, {"transform", "transformcolor"});
  add_family(header, 1, 7, {"itype"});
  add_family(header, 1, 5, {"etype"});
  add_columns(header, {"divide", "multiply", "add", "*comment"});
  return header;
}

// Four affixes; automagic reads the same bytes with its own types (unsigned mods, 1-byte
// spawnable, 4-byte level).
void write_magic_affixes(const SampleDirs& dirs, const char* table_name, std::initializer_list<const char*> names) {
  // Rows and records both come from names, one each in the same order, so their counts cannot
  // drift apart.
  std::vector<Cells> rows;
  for (const char* name : names) rows.push_back({{"*comment", std::string("sample ") + name}, {"transform", "0"}});
  dirs.write_template(table_name, template_text(magic_affix_header(), rows));
  Bin bin(144);
  uint32_t i = 0;
  for (const char* name : names) {
    bin.record().text(0, name).u16(34, 100);
    // The mods start at 36, 52 and 68, with four 32-bit fields each. i is made signed before the
    // subtraction: the first record gets -2 to 5, the fourth 1 to 8. An unsigned reader sees that
    // -2 as 4294967294.
    bin.u32(36, i).u32(40, 0).i32(44, static_cast<int32_t>(i) - 2).i32(48, static_cast<int32_t>(i) + 5);
    // Only the second record sets its second mod. The 10 and 20 are written regardless, so an
    // unset mod still carries a range here.
    bin.u32(52, i == 1 ? 2 : 0xFFFFFFFFU).u32(60, 10).u32(64, 20).u32(68, 0xFFFFFFFFU);
    bin.u16(84, 1).u16(86, static_cast<uint16_t>(i)).u16(88, static_cast<uint16_t>(3 + 5 * i));
    bin.u32(92, 100 + i).u32(96, i == 3 ? 60 : 0).u8(100, 1).u8(101, static_cast<uint8_t>(2 + 4 * i));
    // Only the third record is tied to a class: it has 1 in both class bytes and 12 after them,
    // where the others have 255, 255 and 0.
    bin.u8(102, i == 2 ? 1 : 255).u8(103, i == 2 ? 1 : 255).u16(104, i == 2 ? 12 : 0);
    // Seven 16-bit item types start at 106 and five excluded ones at 120. The types are i and 3,
    // with 65535 after them; the fourth record therefore names 3 twice.
    bin.u16(106, static_cast<uint16_t>(i)).u16(108, 3).u16(110, 65535).u16(120, i == 0 ? 2 : 65535);
    bin.u16(130, 4).u32(132, 0).u32(136, 0).u32(140, 0);
    ++i;
  }
  dirs.write_bin(table_name, bin.bytes());
}

void magicprefix(const SampleDirs& dirs) {
  write_magic_affixes(dirs, "MagicPrefix", {"Sturdy", "Jagged", "Chromatic", "Vulpine"});
}

void magicsuffix(const SampleDirs& dirs) {
  write_magic_affixes(dirs, "MagicSuffix", {"of Health", "of the Fox", "of Warmth", "of Maiming"});
}

void automagic(const SampleDirs& dirs) {
  write_magic_affixes(dirs, "automagic", {"Bowyer's", "Gymnastic", "Athlete's", "Lancer's"});
}

void write_rare_affixes(const SampleDirs& dirs, const char* table_name, std::initializer_list<const char*> names) {
  Header header = {"name", "version"};
  add_family(header, 1, 7, {"itype"});
  add_family(header, 1, 4, {"etype"});
  add_columns(header, {"divide", "multiply", "add"});
  // All rows hold the same cell, so only the number of names matters to the template; the names
  // themselves go into the records.
  std::vector<Cells> rows(names.size(), Cells{{"divide", "1"}});
  dirs.write_template(table_name, template_text(header, rows));
  Bin bin(72);
  uint16_t i = 0;
  for (const char* name : names) {
    // The two types run 0 and 1, 1 and 2, 2 and 3, then 3 and 0, which keeps them within 0 to 3.
    bin.record().u16(14, 1).u16(16, i).u16(18, static_cast<uint16_t>(i == 3 ? 0 : i + 1)).u16(20, 65535);
    bin.u16(30, i == 1 ? 0 : 65535).text(38, name);
    ++i;
  }
  dirs.write_bin(table_name, bin.bytes());
}

void rareprefix(const SampleDirs& dirs) {
  write_rare_affixes(dirs, "RarePrefix", {"Beast", "Eagle", "Raven", "Dread"});
}

void raresuffix(const SampleDirs& dirs) { write_rare_affixes(dirs, "RareSuffix", {"bite", "scratch", "wing", "mark"}); }

void qualityitems(const SampleDirs& dirs) {
  Header header = {"nummods"};
  add_family(header, 1, 2, {"mod"}, "code");
  for (int n = 1; n <= 2; ++n) {
    for (const char* part : {"param", "min", "max"}) header.push_back("mod" + std::to_string(n) + part);
  }
  add_columns(header, {"effect1", "effect2", "armor", "weapon", "shield", "scepter", "wand", "staff", "bow", "boots",
                       "gloves", "belt", "level", "multiply", "add"});
  dirs.write_template("qualityitems", template_text(header, {{{"level", "1"}}, {{"level", "2"}}, {{"level", "3"}}}));
  Bin bin(112);
  bin.record().u8(1, 1).u8(3, 1).u8(4, 1).u8(5, 1).u8(6, 1).u8(10, 1).u32(12, 1).u32(20, 10).u32(24, 20);
  bin.u32(28, 0xFFFFFFFFU).text(44, "Damage");
  bin.record().u8(0, 1).u8(2, 1).u8(7, 1).u8(8, 1).u8(9, 1).u8(10, 1).u32(12, 0).u32(20, 10).u32(24, 15);
  bin.u32(28, 0xFFFFFFFFU).text(44, "Armor");
  // The one record with two mods: the count at 10 is 2, the second mod at 28 is set rather than
  // 0xFFFFFFFF, and a second effect text stands at 76.
  bin.record().u8(1, 1).u8(10, 2).u32(12, 1).u32(20, 5).u32(24, 10).u32(28, 3).u32(36, 1).u32(40, 2);
  bin.text(44, "Damage").text(76, "Strength");
  dirs.write_bin("qualityitems", bin.bytes());
}

void lowqualityitems(const SampleDirs& dirs) {
  // An empty map still yields a row, with its Name cell empty. The four maps match the four
  // records below.
  dirs.write_template("lowqualityitems", template_text({"Name"}, {{}, {}, {}, {}}));
  Bin bin(34);
  for (const char* name : {"Crude", "Cracked", "", "Damaged"}) bin.record().text(0, name);
  dirs.write_bin("lowqualityitems", bin.bytes());
}

}  // namespace

// The sample functions have internal linkage, so they can be named only in this file and are
// registered here.
REGISTER_SAMPLE(properties, properties);
REGISTER_SAMPLE(magicprefix, magicprefix);
REGISTER_SAMPLE(magicsuffix, magicsuffix);
REGISTER_SAMPLE(automagic, automagic);
REGISTER_SAMPLE(rareprefix, rareprefix);
REGISTER_SAMPLE(raresuffix, raresuffix);
REGISTER_SAMPLE(qualityitems, qualityitems);
REGISTER_SAMPLE(lowqualityitems, lowqualityitems);

}  // namespace samples
