// Samples of the character tables: charstats, chartemplate, inventory, belts, armtype, composit,
// plrtype.
#include <initializer_list>
#include <utility>

#include "sample_kit.h"

namespace samples {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Builds the two halves separately: a template with one row per name, then seven records whose
// position is the class number. The template has eight rows because Expansion is a row there but
// has no record, so the halves can't be matched by index.
void charstats(const SampleDirs& dirs) {
  std::vector<std::string> header = {"class", "str", "dex", "int", "vit", "tot", "stamina", "hpadd",
                                     "PercentStr", "PercentDex", "PercentInt", "PercentVit", "ManaRegen",
                                     "ToHitFactor", "WalkVelocity", "RunVelocity", "RunDrain", "Comment",
                                     "LifePerLevel", "StaminaPerLevel", "ManaPerLevel", "LifePerVitality",
                                     "StaminaPerVitality", "ManaPerMagic", "StatPerLevel", "#walk", "#run",
                                     "#swing", "#spell", "#gethit", "#bow", "BlockFactor", "StartSkill"};
  for (int n = 1; n <= 10; ++n) header.push_back("Skill " + std::to_string(n));
  header.insert(header.end(), {"StrAllSkills", "StrSkillTab1", "StrSkillTab2", "StrSkillTab3", "StrClassOnly",
                               "baseWClass"});
  for (int n = 1; n <= 10; ++n) {
    const std::string item = "item" + std::to_string(n);
    header.insert(header.end(), {item, item + "loc", item + "count"});
  }
  // Zero-based position of "Comment" in the header. Both this and the literal 5 for "tot" must be
  // adjusted if a column is inserted ahead of them.
  const size_t comment = 17;
  // The template lists the classes in another order than the records.
  Rows rows = {header};
  for (const char* name : {"Sorceress", "Amazon", "Paladin", "Necromancer", "Barbarian", "Expansion", "Assassin",
                           "Druid"}) {
    std::vector<std::string> row(header.size());
    row[0] = name;
    // The conversion to std::string makes this a comparison of text; comparing the two const char
    // pointers would test addresses instead. Expansion is a divider, so it gets neither a total
    // nor a comment.
    row[5] = std::string(name) == "Expansion" ? "" : "100";
    row[comment] = std::string(name) == "Expansion" ? "" : std::string("the ") + name;
    rows.push_back(row);
  }
  dirs.write_template("charstats", table(rows));

  struct Class {
    const char* name;
    uint8_t str, dex, energy, vit;
    const char* weapon;
  };
  // The order here is the class number. chartemplate relies on it: its numbers 0, 1, 3 and 4 mean
  // Amazon, Sorceress, Paladin and Barbarian. The loop bound of 7 must follow the length of this
  // array.
  const Class classes[] = {{"Amazon", 20, 25, 15, 20, "1hs"}, {"Sorceress", 10, 25, 35, 10, "1hs"},
                           {"Necromancer", 15, 25, 25, 15, "1hs"}, {"Paladin", 25, 20, 15, 25, "1hs"},
                           {"Barbarian", 30, 20, 10, 25, "1hs"}, {"Druid", 15, 20, 20, 25, "1hs"},
                           {"Assassin", 20, 20, 25, 20, "ht1"}};
  Bin bin(196);
  for (uint16_t c = 0; c < 7; ++c) {
    const Class& k = classes[c];
    bin.record().text(32, k.name).u8(48, k.str).u8(49, k.dex).u8(50, k.energy).u8(51, k.vit).u8(52, 84);
    // 300 / 5 stores 60, which fits the single byte at 58 where 300 would not. The value at 60
    // climbs from -30 for class 0 to 0 for class 6, so it covers negative numbers and needs the
    // signed writer.
    bin.u8(53, 30).u8(54, 35).u8(55, 15).u8(56, 25).u8(57, 25).u8(58, 300 / 5).i32(60, -30 + 5 * c);
    bin.u8(64, 6).u8(65, 9).u8(66, 20).u8(67, 8).u8(68, 4).u8(69, 6).u8(70, 12).u8(71, 4).u8(72, 8).u8(73, 75);
    bin.text(76, k.weapon).u8(80, 5);
    bin.u16(82, 9).u16(84, 6).u16(86, 7).u16(88, 8).u16(90, 10);
    // Druid and Assassin, classes 5 and 6, get other values at 82 and 90. This must come after the
    // line above, which gives every class its defaults at the same offsets.
    if (c >= 5) bin.u16(82, 20000).u16(90, 20001);
    // Item entries are 8 bytes apart, with the code first and single bytes at +4 and +5. Ten of
    // them from 92 end at 172, where the next group of values starts, which agrees with the ten
    // item groups in the header.
    bin.text(92, "jav").u8(96, 3).u8(97, 5).text(100, "buc").u8(104, 2).u8(105, 1);
    bin.text(108, "hp1").u8(113, 4);
    // c % 4 gives 0, 1, 2, 3, 0, 1, 2 over the seven classes, so neighbouring records differ here
    // while the three values after it stay fixed.
    bin.u16(172, c % 4).u16(174, 1).u16(176, 2).u16(178, 3);
  }
  dirs.write_bin("charstats", bin.bytes());
}

// The template names only two of its four rows and leaves the others blank, while all four records
// carry a name. The names differ on purpose of position only: row and record correspond by index,
// not by text.
void chartemplate(const SampleDirs& dirs) {
  std::vector<std::string> header = {"Template", "Name", "Class", "Level", "Act", "str", "dex", "int", "vit",
                                     "tot", "Mana", "Hitpoints", "ManaRegenBonus", "Velocity", "AttackRate",
                                     "OtherRate", "LifePerLevel", "ManaPerLevel", "LifePerVitality",
                                     "ManaPerMagic", "RightSkill", "Total Skills", "SkillName"};
  // Two loops keep all nine skill columns ahead of all nine level columns. The item columns below
  // are interleaved instead, as item1, item1loc, item1count, item2 and so on.
  for (int n = 1; n <= 9; ++n) header.insert(header.end(), {"Skill" + std::to_string(n)});
  for (int n = 1; n <= 9; ++n) header.insert(header.end(), {"SkillLevel" + std::to_string(n)});
  for (int n = 1; n <= 15; ++n) {
    const std::string item = "item" + std::to_string(n);
    header.insert(header.end(), {item, item + "loc", item + "count"});
  }
  header.push_back("baseWClass");
  dirs.write_template("chartemplate", rows_named(header, {"Amazon Starter", "", "Paladin Starter", ""}));
  Bin bin(240);
  const char* names[] = {"Quick Amazon", "Quick Sorceress", "Quick Paladin", "Quick Barbarian"};
  const uint8_t classes[] = {0, 1, 3, 4};
  // names and classes are parallel arrays, so both need exactly as many entries as this loop has
  // passes.
  for (uint32_t t = 0; t < 4; ++t) {
    bin.record().text(0, names[t]).u8(30, classes[t]).u8(31, 30).u8(32, 2 + t % 3).u8(33, 50).u8(34, 60);
    bin.u8(35, 35).u8(36, 80).u8(37, 90).u8(38, 200).u8(39, 10).u8(40, 1).u8(41, 2).u16(42, 300);
    bin.u32(44, t).u32(48, 1).u32(52, 2).u32(84, 5).u32(88, 3);
    // The same 8-byte item layout as in charstats, starting at 120. Fifteen entries fill the
    // record exactly: 120 + 15 * 8 = 240.
    bin.text(120, "hp3").u8(124, 0).u8(125, 4).text(128, "lbt").u8(132, 9).u8(133, 1);
  }
  dirs.write_bin("chartemplate", bin.bytes());
}

void inventory(const SampleDirs& dirs) {
  const char* prefixes[] = {"inv", "grid", "rArm", "torso", "lArm", "head",
                            "neck", "rHand", "lHand", "belt", "feet", "gloves"};
  std::vector<std::string> header = {"class"};
  // Each group adds four edges and a pair of sizes, but the first two groups name that pair
  // irregularly: gridX and gridY for "inv", gridBoxWidth and gridBoxHeight for "grid". From "rArm"
  // on, the prefix is used throughout, as in rArmWidth.
  for (uint32_t g = 0; g < 12; ++g) {
    const std::string prefix = prefixes[g];
    header.insert(header.end(), {prefix + "Left", prefix + "Right", prefix + "Top", prefix + "Bottom"});
    if (g == 0) {
      header.insert(header.end(), {"gridX", "gridY"});
    } else if (g == 1) {
      header.insert(header.end(), {"gridBoxWidth", "gridBoxHeight"});
    } else {
      header.insert(header.end(), {prefix + "Width", prefix + "Height"});
    }
  }
  dirs.write_template("inventory", rows_named(header, {"Amazon", "Sorceress", "Necromancer", "Paladin"}));
  Bin bin(240);
  for (uint32_t screen = 0; screen < 4; ++screen) {
    bin.record();
    for (uint32_t g = 0; g < 12; ++g) {
      // A group takes 20 bytes: four 32-bit edges, two size bytes at +16 and +17, and two bytes
      // left unwritten. Twelve groups make up the 240-byte record.
      const uint32_t at = 20 * g;
      bin.i32(at, static_cast<int32_t>(320 + 10 * g)).i32(at + 4, static_cast<int32_t>(380 + 10 * g));
      // The screen number enters only this edge, so it is what tells the first three records
      // apart. Group 1 on screen 2 gets 60 + 8 + 2 = 70.
      bin.i32(at + 8, static_cast<int32_t>(60 + 8 * g + screen)).i32(at + 12, static_cast<int32_t>(120 + 8 * g));
      bin.u8(at + 16, static_cast<uint8_t>(g == 0 ? 10 : 2)).u8(at + 17, static_cast<uint8_t>(g == 0 ? 4 : 2));
    }
    // Replaces the 10 by 4 just written for group 0, so it has to follow the loop.
    if (screen == 3) bin.u8(16, 0xFF).u8(17, 0xFF);  // no grid on this screen
  }
  dirs.write_bin("inventory", bin.bytes());
}

void belts(const SampleDirs& dirs) {
  std::vector<std::string> header = {"name", "numboxes", "boxwidth", "boxheight"};
  for (int n = 1; n <= 16; ++n) {
    const std::string box = "box" + std::to_string(n);
    header.insert(header.end(), {box + "left", box + "right", box + "top", box + "bottom"});
  }
  header.push_back("*EOL");
  Rows rows = {header};
  for (const char* name : {"sash", "light belt", "belt", "heavy belt", "plated belt"}) {
    std::vector<std::string> row(header.size());
    row[0] = name;
    row[2] = "29";
    row[3] = "29";
    row.back() = "0";
    rows.push_back(row);
  }
  // The template leaves numboxes and all box edges blank; those numbers exist only in the records
  // below.
  dirs.write_template("belts", table(rows));
  Bin bin(264);
  const uint32_t boxes[] = {12, 8, 12, 16, 16};
  for (uint32_t belt = 0; belt < 5; ++belt) {
    bin.record().u32(4, boxes[belt]);
    for (uint32_t n = 1; n <= boxes[belt]; ++n) {
      // Box numbers start at 1, four to a row. Box 6 is column 1, row 1, so it starts at 88 with
      // edges 453, 482, 436 and 465. Each box is 29 wide and high, matching the template. Sixteen
      // boxes end at 8 + 16 * 16 = 264, the record size, so no belt may have more.
      const uint32_t at = 8 + 16 * (n - 1);
      const uint32_t column = (n - 1) % 4;
      const uint32_t row = (n - 1) / 4;
      bin.u32(at, 422 + 31 * column).u32(at + 4, 451 + 31 * column).u32(at + 8, 468 - 32 * row);
      bin.u32(at + 12, 497 - 32 * row);
    }
  }
  dirs.write_bin("belts", bin.bytes());
}

// Shared writer for tables that hold only a name and a token. Each entry yields one blank template
// row, marked only by its comment, and one 52-byte record at the same index. The name has bytes 0
// to 31, because the token starts at 32.
void name_token_table(const SampleDirs& dirs, std::string_view name,
                      std::initializer_list<std::pair<std::string_view, std::string_view>> entries) {
  Rows rows = {{"Name", "Token", "*comment"}};
  for (size_t i = 0; i < entries.size(); ++i) rows.push_back({"", "", "row " + std::to_string(i)});
  dirs.write_template(name, table(rows));
  Bin bin(52);
  for (const auto& [entry_name, token] : entries) bin.record().text(0, entry_name).text(32, token);
  dirs.write_bin(name, bin.bytes());
}

void armtype(const SampleDirs& dirs) {
  name_token_table(dirs, "armtype", {{"Lite Plate", "lit"}, {"Medium Plate", "med"}, {"Heavy Plate", "hvy"},
                                     {"Cloth", "clt"}});
}

void composit(const SampleDirs& dirs) {
  name_token_table(dirs, "composit", {{"Head", "hd"}, {"Torso", "tr"}, {"Legs", "lg"}, {"Right Arm", "ra"},
                                      {"Left Arm", "la"}});
}

void plrtype(const SampleDirs& dirs) {
  name_token_table(dirs, "plrtype", {{"Amazon", "am"}, {"Sorceress", "so"}, {"Necromancer", "ne"},
                                     {"Paladin", "pa"}, {"Barbarian", "ba"}});
}

}  // namespace

// The functions live in the unnamed namespace, yet can be named here because the registrations are
// still inside samples.
REGISTER_SAMPLE(charstats, charstats);
REGISTER_SAMPLE(chartemplate, chartemplate);
REGISTER_SAMPLE(inventory, inventory);
REGISTER_SAMPLE(belts, belts);
REGISTER_SAMPLE(armtype, armtype);
REGISTER_SAMPLE(composit, composit);
REGISTER_SAMPLE(plrtype, plrtype);

}  // namespace samples
