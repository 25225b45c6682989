// Samples of the monster support tables (montype, monprop, monumod, monsounds, monseq,
// monpreset, monequip, monlvl, monitempercent) and of superuniques, treasureclassex, npc,
// hireling and pettype, with the text-only monname and treasureclass.
#include "sample_kit.h"

namespace samples {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Returns the whole run of names at once, in ascending order from 1: ("chance", 6, " (N)") gives
// "chance1 (N)" to "chance6 (N)". A count of 0 gives an empty list. The string views are turned
// into strings first because the pieces are joined with +.
std::vector<std::string> numbered(std::string_view family, int count, std::string_view suffix = "") {
  std::vector<std::string> names;
  for (int n = 1; n <= count; ++n) names.push_back(std::string(family) + std::to_string(n) + std::string(suffix));
  return names;
}

// The two vectors must be different objects, since inserting a vector's own range into itself is
// not allowed. Callers pass temporaries.
void append(std::vector<std::string>& to, const std::vector<std::string>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

// Writes the type table and, beside it, the monname template, which has no records.
void montype(const SampleDirs& dirs) {
  dirs.write_template("montype", rows_named({"type", "equiv1", "equiv2", "equiv3", "strsing", "strplur", "*eol"},
                                            {"undead", "skeleton", "zombie", "demon", "fallen"}));
  Bin bin(12);
  // Stands for "no equivalent". Zero cannot serve for that, because it is the index of "undead".
  const uint16_t none = 0xFFFF;
  // The numbers are row indexes of this same table: "skeleton" and "zombie" refer to row 0,
  // "undead", and "fallen" to row 3, "demon". Reordering the names above would make them point
  // elsewhere.
  const uint16_t equiv[5][3] = {{none, none, none}, {0, none, none}, {0, none, none}, {none, none, none},
                                {3, none, none}};
  for (uint16_t type = 0; type < 5; ++type) {
    bin.record().u16(2, equiv[type][0]).u16(4, equiv[type][1]).u16(6, equiv[type][2]);
    // The two string numbers stay a fixed 10000 apart: type 3 has 10003 and 20003.
    bin.u16(8, static_cast<uint16_t>(10000 + type % 5)).u16(10, static_cast<uint16_t>(20000 + type % 5));
  }
  dirs.write_bin("montype", bin.bytes());
  dirs.write_template("monname", table({{"monname", "code", "comment"},
                                        {"Fallen", "fa", "small demon"},
                                        {"Skeleton", "sk", "risen bones"},
                                        {"Zombie", "zm", "slow walker"}}));
}

void monprop(const SampleDirs& dirs) {
  std::vector<std::string> header = {"Id"};
  // The nesting gives all six properties of one difficulty before the next begins: prop1, par1,
  // min1, max1, prop2 and so on, then "prop1 (N)". The suffix here has a space before the bracket,
  // unlike in monstats.
  for (const char* difficulty : {"", " (N)", " (H)"}) {
    for (int n = 1; n <= 6; ++n) {
      for (const char* field : {"prop", "par", "min", "max"}) header.push_back(field + std::to_string(n) + difficulty);
    }
  }
  // The chances come after all the properties, in three runs of six, as they also do in the
  // record.
  for (const char* difficulty : {"", " (N)", " (H)"}) append(header, numbered("chance", 6, difficulty));
  header.push_back("*eol");
  dirs.write_template("monprop", rows_named(header, {"", "", "", ""}));
  Bin bin(312);
  for (uint32_t set = 0; set < 4; ++set) {
    bin.record().u32(0, set);
    for (uint32_t difficulty = 0; difficulty < 3; ++difficulty) {
      // A difficulty takes 96 bytes, six properties of 16 bytes, after the number at offset 0. The
      // three blocks start at 4, 100 and 196 and end at 292, where the chances begin.
      const uint32_t slot = 4 + 96 * difficulty;
      // The range grows with the difficulty: 5 to 10, 10 to 20 and 15 to 30. The -1 is written
      // with i32 because it is negative.
      bin.u32(slot, set).i32(slot + 4, -1).u32(slot + 8, 5 * (difficulty + 1)).u32(slot + 12, 10 * (difficulty + 1));
      bin.i32(slot + 16, -1);  // the second slot is unused
      // Six bytes per difficulty from 292, of which the first is set. The chance falls with the
      // record: 100, 90, 80, 70.
      bin.u8(292 + 6 * difficulty, static_cast<uint8_t>(100 - 10 * set));
    }
  }
  dirs.write_bin("monprop", bin.bytes());
}

void monumod(const SampleDirs& dirs) {
  // A few cells are filled although their neighbours are blank: "fInit" in the first two rows and
  // the constant's description "speed" in the second. These come from the template, the values of
  // the blank columns from the records.
  dirs.write_template("monumod",
                      table({{"uniquemod", "id", "version", "enabled", "xfer", "champion", "fInit", "fPick",
                              "exclude1", "exclude2", "cpick", "cpick (N)", "cpick (H)", "upick", "upick (N)",
                              "upick (H)", "constants", "*constant desc", "*eol"},
                             {"", "", "", "", "", "", "1", "", "", "", "", "", "", "", "", "", "", "", ""},
                             {"", "", "", "", "", "", "1", "", "", "", "", "", "", "", "", "", "", "speed", ""},
                             {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""},
                             {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""}}));
  Bin bin(32);
  for (uint32_t mod = 0; mod < 4; ++mod) {
    // The number stored at 0 starts at 1, while the record position starts at 0: record 0 has 1
    // and record 3 has 4. The flags at 7 and 8 vary with mod, so both states occur.
    bin.record().u32(0, mod + 1).u16(4, 100).u8(6, 1).u8(7, mod % 2).u8(8, mod == 3 ? 1 : 0).u8(9, 1);
    // The field at 10 repeats the record position, while 0xFFFF at 12 lies outside the range of
    // those positions.
    bin.u16(10, static_cast<uint16_t>(mod)).u16(12, 0xFFFF).u16(14, 2).u16(16, 3).u16(18, 4);
    bin.u16(20, 1).u16(22, 2).u16(24, 3).u32(28, mod * 10);
  }
  dirs.write_bin("monumod", bin.bytes());
}

void monsounds(const SampleDirs& dirs) {
  const std::vector<std::string> header = {
      "Id",       "Attack1", "Weapon1", "Att1Del",   "Att1Prb", "Wea1Del",  "Wea1Vol",    "Attack2",
      "Weapon2",  "Att2Del", "Att2Prb", "Wea2Del",   "Wea2Vol", "HitSound", "HitDelay",   "DeathSound",
      "DeaDelay", "Skill1",  "Skill2",  "Skill3",    "Skill4",  "Footstep", "FootstepLayer", "FsCnt",
      "FsOff",    "FsPrb",   "Neutral", "NeuTime",   "Init",    "Taunt",    "Flee",       "CvtMo1",
      "CvtSk1",   "CvtTgt1", "CvtMo2",  "CvtSk2",    "CvtTgt2", "CvtMo3",   "CvtSk3",     "CvtTgt3", "EOL"};
  dirs.write_template("monsounds", rows_named(header, {"fallen", "skeleton", "zombie", "demon"}));
  Bin bin(148);
  for (uint32_t set = 0; set < 4; ++set) {
    // The second sound of a pair, different from set in all four records; the last one wraps round
    // to 0.
    const uint32_t other = (set + 1) % 4;
    bin.record().u32(4, set).u32(8, 5).u32(12, 100).u32(16, other).u32(20, 4).u32(24, 80);
    bin.u32(28, other).u32(32, 6).u32(36, 50).u32(40, set).u32(44, 3).u32(48, 70);
    bin.u32(52, set).u32(56, 2).u32(60, other).u32(64, 8);
    // Four sounds in a row from offset 68, starting with set and wrapping after 3: set 2 gives 2,
    // 3, 0, 1.
    for (uint32_t skill = 0; skill < 4; ++skill) bin.u32(68 + 4 * skill, (set + skill) % 4);
    bin.u32(84, set).u32(88, other).u32(92, 2).u32(96, 4).u32(100, 3);
    bin.u32(104, other).u32(108, 40).u32(112, set).u32(116, other).u32(120, set);
    for (uint32_t convert = 0; convert < 3; ++convert) {
      // A conversion takes 8 bytes: two single bytes, then a 32-bit value aligned at +4, which
      // leaves +2 and +3 unwritten. The three start at 124, 132 and 140 and fill the record to its
      // end at 148.
      const uint32_t at = 124 + 8 * convert;
      bin.u8(at, static_cast<uint8_t>((set + convert) % 4)).u8(at + 1, static_cast<uint8_t>(convert)).u32(at + 4, set);
    }
  }
  dirs.write_bin("monsounds", bin.bytes());
}

// Each record is one frame of a sequence, so a sequence is a run of neighbouring records and not a
// single one. The eight blank template rows match the eight frames.
void monseq(const SampleDirs& dirs) {
  const std::vector<std::string> header = {"sequence", "mode", "frame", "dir", "event", "eol"};
  dirs.write_template("monseq", rows_named(header, {"", "", "", "", "", "", "", ""}));
  Bin bin(6);
  // Sequences of three, two, one and two frames. The numbers 0 to 3 are those that the monstats
  // sample refers to. Equal numbers must stay next to each other, or the frame count below would
  // start again in the middle of a sequence.
  const uint16_t sequences[] = {0, 0, 0, 1, 1, 2, 3, 3};
  uint8_t frame = 0;
  uint16_t previous = 0;
  for (const uint16_t sequence : sequences) {
    // Frame numbers restart with each sequence, giving 0, 1, 2, 0, 1, 0, 0, 1 over the eight
    // records. The comparison has to come before previous is updated.
    if (sequence != previous) frame = 0;
    previous = sequence;
    bin.record().u16(0, sequence).u8(2, static_cast<uint8_t>(sequence)).u8(3, frame).u8(4, 0);
    // The event falls on the second frame, so sequence 2, with its single frame, has none.
    bin.u8(5, frame == 1 ? 1 : 0);
    ++frame;
  }
  dirs.write_bin("monseq", bin.bytes());
}

void monpreset(const SampleDirs& dirs) {
  dirs.write_template("monpreset", table({{"Act", "Place"}, {"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""}}));
  Bin bin(4);
  const uint8_t kinds[] = {0, 1, 2, 0, 1};
  // The integer division puts two records in each act: 1, 1, 2, 2, 3. The reference at offset 2
  // wraps to 0 in the fifth record to stay within four entries.
  for (uint8_t i = 0; i < 5; ++i) bin.record().u8(0, static_cast<uint8_t>(1 + i / 2)).u8(1, kinds[i]).u16(2, i % 4);
  dirs.write_bin("monpreset", bin.bytes());
}

void monequip(const SampleDirs& dirs) {
  const std::vector<std::string> header = {"monster", "oninit", "level", "item1", "loc1", "mod1", "item2",
                                           "loc2",    "mod2",   "item3", "loc3",  "mod3", "eol"};
  // Five blank rows for four monsters, because a closing record follows them.
  dirs.write_template("monequip", rows_named(header, {"", "", "", "", ""}));
  Bin bin(28);
  const char* const items[4][3] = {{"axe", "buc", ""}, {"scm", "", ""}, {"cap", "lbl", "sbw"}, {"clb", "", ""}};
  for (uint16_t monster = 0; monster < 4; ++monster) {
    bin.record().u16(0, monster).u16(2, static_cast<uint16_t>(monster * 5)).u32(4, monster % 2);
    for (uint32_t slot = 0; slot < 3; ++slot) {
      // An empty string means that the slot has no item. Its code, location and count are then
      // skipped together, so no location is stored without an item.
      if (*items[monster][slot] == '\0') continue;
      // The slots are spread over three arrays: codes of four bytes from 8, then single bytes from
      // 20 and from 23. Slot 2 therefore uses 16, 22 and 25.
      bin.text(8 + 4 * slot, items[monster][slot]).u8(20 + slot, static_cast<uint8_t>(slot + 1)).u8(23 + slot, 1);
    }
  }
  // The last record has 65535 where the others have a monster number from 0 to 3, and sets nothing
  // else.
  bin.record().u16(0, 65535);
  dirs.write_bin("monequip", bin.bytes());
}

void monlvl(const SampleDirs& dirs) {
  std::vector<std::string> header = {"Level"};
  // Six columns per value, the three plain ones before the three with "L-": AC, AC(N), AC(H),
  // L-AC, L-AC(N), L-AC(H). With five values that makes the 30 fields of the record.
  for (const char* value : {"AC", "TH", "HP", "DM", "XP"}) {
    for (const char* ladder : {"", "L-"}) {
      for (const char* difficulty : {"", "(N)", "(H)"}) header.push_back(std::string(ladder) + value + difficulty);
    }
  }
  dirs.write_template("monlvl", rows_named(header, {"0", "1", "2", "3"}));
  Bin bin(120);
  for (uint32_t level = 0; level < 4; ++level) {
    bin.record();
    // The factor field % 6 + 1 follows the six columns of a value and starts again with the next.
    // Level 2 and field 7 give 2 * 2 * 3 = 12; level 0 is zero throughout.
    for (uint32_t field = 0; field < 30; ++field) bin.u32(4 * field, level * (field % 6 + 1) * 3);
  }
  dirs.write_bin("monlvl", bin.bytes());
}

void monitempercent(const SampleDirs& dirs) {
  dirs.write_template("monitempercent", rows_named({"Name", "HeartPercent", "BodyPartPercent", "TreasureClassPercent",
                                                    "ComponentPercent"},
                                                   {"Default", "Quest"}));
  Bin bin(4);
  bin.record().u8(0, 2).u8(1, 5).u8(2, 60).u8(3, 3);
  // The second record sets just the byte at 2, to 100, where the first spreads its percentages
  // over all four bytes.
  bin.record().u8(2, 100);
  dirs.write_bin("monitempercent", bin.bytes());
}

void superuniques(const SampleDirs& dirs) {
  const std::vector<std::string> header = {
      "Superunique", "Name",   "Class",  "hcIdx",       "MonSound", "Mod1",      "Mod2",      "Mod3",
      "MinGrp",      "MaxGrp", "EClass", "AutoPos",     "Stacks",   "Replaceable", "Utrans",  "Utrans(N)",
      "Utrans(H)",   "TC",     "TC(N)",  "TC(H)",       "*eol"};
  dirs.write_template("superuniques", rows_named(header, {"Bonebreak", "Hollowgaze", "Ashmaw", "Old Gritch"}));
  Bin bin(52);
  for (uint32_t unique = 0; unique < 4; ++unique) {
    // The first two records have 20000 and 20001, the other two 12 and 13, so high and low string
    // numbers both occur.
    bin.record().u16(2, static_cast<uint16_t>(unique < 2 ? 20000 + unique : 10 + unique));
    // The modifiers at 12, 16 and 20 cover a filled and an empty second one: records 0 and 2 have
    // 4 there, records 1 and 3 have 0.
    bin.u32(4, unique).u32(8, unique).u32(12, 1 + unique).u32(16, unique % 2 == 0 ? 4 : 0).u32(20, 0);
    bin.u32(24, 3 - unique).u32(28, 2).u32(32, 5);
    bin.u8(36, unique % 2).u8(37, 0).u8(38, 1).u8(39, unique == 2 ? 1 : 0).u8(40, 20).u8(41, 40).u8(42, 60);
    // The three treasure classes are shifted by one against each other and wrap after four: record
    // 3 gets kSampleTcOffset plus 3, 0 and 1. The constant is shared with monstats, so both tables
    // refer to the same range.
    bin.u16(44, static_cast<uint16_t>(kSampleTcOffset + unique));
    bin.u16(46, static_cast<uint16_t>(kSampleTcOffset + (unique + 1) % 4));
    bin.u16(48, static_cast<uint16_t>(kSampleTcOffset + (unique + 2) % 4));
  }
  dirs.write_bin("superuniques", bin.bytes());
}

void treasureclassex(const SampleDirs& dirs) {
  std::vector<std::string> header = {"Treasure Class", "group", "level", "Picks", "Unique", "Set", "Rare",
                                     "Magic",          "NoDrop"};
  // Name and weight alternate in the template, Item1, Prob1, Item2, Prob2, whereas the record
  // keeps all names together and all weights after them.
  for (int n = 1; n <= 10; ++n) append(header, {"Item" + std::to_string(n), "Prob" + std::to_string(n)});
  append(header, {"SumItems", "TotalProb", "DropChance", "Term"});
  // These names repeat those in classes below and must have the same order, since rows and records
  // are matched by position.
  dirs.write_template("TreasureClassEx",
                      rows_named(header, {"Act 1 Junk", "Act 1 Good", "Act 1 Equip A", "Act 1 Melee A", "Gold"}));
  // An item is either a code or the name of another class: "Act 1 Equip A" contains "Act 1 Melee
  // A", which stands after it in the list. Renaming a class means changing such references too.
  const struct {
    const char* name;
    int32_t picks;
    int32_t no_drop;
    std::vector<std::pair<const char*, int32_t>> items;
  } classes[] = {
      {"Act 1 Junk", 1, 0, {{"gld", 20}, {"hp1", 10}, {"isc", 5}}},
      {"Act 1 Good", 1, 0, {{"rin", 1}, {"amu", 1}, {"jew", 2}}},
      {"Act 1 Equip A", 1, 100, {{"Act 1 Melee A", 6}, {"cap", 3}}},
      {"Act 1 Melee A", 2, 0, {{"axe", 5}, {"scm", 5}, {"clb", 5}}},
      {"Gold", 1, 0, {{"gld", 1}}},
  };
  Bin bin(736);
  int16_t group = 0;
  for (const auto& tc : classes) {
    // The group number is the position of the class, counted up at the end of the loop from 0 to
    // 4.
    bin.record().text(0, tc.name).i32(32, tc.picks).u16(36, static_cast<uint16_t>(group)).u16(38, 3);
    bin.u16(40, 1024).u16(42, 800).u16(44, 600).u16(46, 400).i32(52, tc.no_drop);
    // Names take 64 bytes each from 56 and weights 4 bytes each from 696. Ten names end exactly at
    // 696, so ten items is the limit; an eleventh name would overwrite the weights. Item 1 is at
    // 120 with its weight at 700.
    for (uint32_t i = 0; i < tc.items.size(); ++i)
      bin.text(56 + 64 * i, tc.items[i].first).i32(696 + 4 * i, tc.items[i].second);
    ++group;
  }
  dirs.write_bin("TreasureClassEx", bin.bytes());
  // The older, shorter layout is written as a template without records, with two items per row.
  dirs.write_template("treasureclass", table({{"Treasure Class", "Picks", "Unique", "Item1", "Prob1", "Item2", "Prob2"},
                                              {"Gold", "1", "", "gld", "1", "", ""},
                                              {"Act 1 Junk", "1", "", "gld", "20", "hp1", "10"}}));
}

void npc(const SampleDirs& dirs) {
  std::vector<std::string> header = {"npc", "buy mult", "sell mult", "rep mult"};
  // Three quests for one kind of value, then the next kind. With the four columns before and the
  // three after, that makes 19 columns, one for each 32-bit field of the 76-byte record.
  for (const char* family : {"questflag", "questsellmult", "questbuymult", "questrepmult"}) {
    for (const char* quest : {" A", " B", " C"}) header.push_back(std::string(family) + quest);
  }
  append(header, {"max buy", "max buy (N)", "max buy (H)"});
  dirs.write_template("npc", rows_named(header, {"", "", "", ""}));
  Bin bin(76);
  for (uint32_t vendor = 0; vendor < 4; ++vendor) {
    bin.record().u32(0, vendor).u32(4, 256).u32(8, 1024).u32(12, 256 + 64 * vendor);
    // One vendor has quest values, the others zero. The offsets are the first of three in each
    // kind: 16 for the flag, 28 for the selling and 40 for the buying multiplier.
    bin.u32(16, vendor == 1 ? 3 : 0).u32(28, vendor == 1 ? 230 : 0).u32(40, vendor == 1 ? 900 : 0);
    bin.u32(64, 25000).u32(68, 100000).u32(72, 150000);
  }
  dirs.write_bin("npc", bin.bytes());
}

void hireling(const SampleDirs& dirs) {
  std::vector<std::string> header = {
      "Hireling", "SubType", "Version",   "Id",       "Class",  "Act",     "Difficulty", "Seller", "Gold",
      "Level",    "Exp/Lvl", "HP",        "HP/Lvl",   "Defense", "Def/Lvl", "Str",       "Str/Lvl", "Dex",
      "Dex/Lvl",  "AR",      "AR/Lvl",    "Share",    "Dmg-Min", "Dmg-Max", "Dmg/Lvl",   "Resist", "Resist/Lvl",
      "WType1",   "WType2",  "HireDesc",  "DefaultChance", "Head", "Torso",  "Weapon",    "Shield"};
  for (const char* family : {"Skill", "Mode", "Chance", "ChancePerLvl", "Level", "LvlPerLvl"}) {
    append(header, numbered(family, 6));
  }
  append(header, {"NameFirst", "NameLast"});
  // Two columns and the weapon type are filled in the template; the row is as wide as the header,
  // and column 27 is "WType1".
  Rows rows = {header};
  for (const char* sub : {"Fire", "Cold", "Combat", "Defense"}) {
    std::vector<std::string> row(header.size());
    row[0] = "Scout";
    row[1] = sub;
    row[27] = "bow";
    rows.push_back(row);
  }
  dirs.write_template("hireling", table(rows));
  Bin bin(280);
  for (uint32_t hire = 0; hire < 4; ++hire) {
    bin.record().u32(0, 100).u32(4, hire + 1).u32(8, hire).u32(12, 1 + hire / 2).u32(16, 1 + hire % 3);
    bin.u32(20, hire).u32(24, 250 + 50 * hire).u32(28, 3 + hire);
    // Fills the 18 fields at offsets 32 to 100 with values that tell field and record apart: field
    // 8 of record 0 is 18, field 25 of record 3 is 38.
    for (uint32_t field = 8; field < 26; ++field) bin.u32(4 * field, 10 + field + hire);
    bin.u32(104, 1).u32(108, 1).u32(112, 1).u32(116, hire % 2);
    // Six skill slots from 120 to 143. Two are used and the other four, here and in the next
    // statement, hold 0xFFFFFFFF, because 0 is the skill of the first record.
    bin.u32(120, hire).u32(124, (hire + 1) % 4).u32(128, 0xFFFFFFFF).u32(132, 0xFFFFFFFF);
    bin.u32(136, 0xFFFFFFFF).u32(140, 0xFFFFFFFF).u32(144, 20).u32(148, 10).u32(168, 2).u32(172, 1);
    // The remaining values per skill are single bytes in runs of six, from 192, 198 and 204, and
    // the first two of each run belong to the two skills in use.
    bin.u8(192, 4).u8(193, 5).u8(198, 1).u8(199, 2).u8(204, 1).u8(205, 1).u8(210, static_cast<uint8_t>(hire));
    // The two names have 32 bytes each, from 211 and from 243, and alternate between even and odd
    // records.
    bin.text(211, hire % 2 == 0 ? "Liora" : "Tamsin").text(243, hire % 2 == 0 ? "Brightfeather" : "Coldwater");
  }
  dirs.write_bin("hireling", bin.bytes());
}

void pettype(const SampleDirs& dirs) {
  const std::vector<std::string> header = {"pet type", "idx",     "group",    "basemax",  "warp",    "range",
                                           "partysend", "unsummon", "automap", "name",    "drawhp",  "icontype",
                                           "baseicon", "mclass1",  "micon1",   "mclass2", "micon2",  "mclass3",
                                           "micon3",   "mclass4",  "micon4",   "eol"};
  dirs.write_template("pettype", rows_named(header, {"none", "golem", "spirit", "valkyrie", "hireable"}));
  Bin bin(224);
  // flags and icons are read with the same index as the template names, so all three lists need
  // five entries in the same order.
  const uint8_t flags[] = {0x00, 0x3F, 0x2C, 0x21, 0x3B};
  const char* const icons[] = {"", "golemicon", "spiriticon", "valkicon", "hireicon"};
  for (uint32_t pet = 0; pet < 5; ++pet) {
    // Pet 0, "none", has zero in the fields at 10 and 14 and an empty icon, where the others have
    // 1 and an icon name.
    bin.record().u32(0, pet).u8(4, flags[pet]).u16(8, static_cast<uint16_t>(pet % 3)).u16(10, pet == 0 ? 0 : 1);
    bin.u16(12, static_cast<uint16_t>(pet)).u8(14, pet == 0 ? 0 : 1).text(15, icons[pet]);
    // Pet 1 alone gets two further icons, each 32 bytes after the one before (15, 47, 79), and two
    // class numbers, so the table has rows with and without them.
    if (pet == 1) bin.text(47, "claygolemicon").text(79, "bloodgolemicon").u16(178, 2).u16(180, 3);
  }
  dirs.write_bin("pettype", bin.bytes());
}

}  // namespace

// Templates without records of their own have no registration: monname comes with montype, and
// treasureclass with treasureclassex.
REGISTER_SAMPLE(montype, montype);
REGISTER_SAMPLE(monprop, monprop);
REGISTER_SAMPLE(monumod, monumod);
REGISTER_SAMPLE(monsounds, monsounds);
REGISTER_SAMPLE(monseq, monseq);
REGISTER_SAMPLE(monpreset, monpreset);
REGISTER_SAMPLE(monequip, monequip);
REGISTER_SAMPLE(monlvl, monlvl);
REGISTER_SAMPLE(monitempercent, monitempercent);
REGISTER_SAMPLE(superuniques, superuniques);
REGISTER_SAMPLE(treasureclassex, treasureclassex);
REGISTER_SAMPLE(npc, npc);
REGISTER_SAMPLE(hireling, hireling);
REGISTER_SAMPLE(pettype, pettype);

}  // namespace samples
