// Samples of the key tables (bodylocs, colors, compcode, elemtypes, events, hiredesc, hitclass,
// misscalc, monai, monmode, monplace, overlay, playerclass, plrmode, skillcalc, sounds,
// storepage) and of the string key files (string, patchstring, expansionstring).
#include <initializer_list>
#include <utility>

#include "sample_kit.h"

namespace samples {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// A four-byte code table: the template rows as given, one record per code.
void four_byte_table(const SampleDirs& dirs, std::string_view name, const Rows& rows,
                     std::initializer_list<std::string_view> codes) {
  // The template and the records are paired by position alone: the first entry of rows is the
  // header, the next one goes with the first code, and so on. The counts are not compared here, so
  // a row added to a caller's list needs its code added at the same place, unless the row is meant
  // to have no record, as in playerclass.
  dirs.write_template(name, table(rows));
  Bin bin(4);
  // The code starts at offset 0 and the record is four bytes long, so a code has at most four
  // characters. Order matters as well as content: a code's position in the list is its record
  // index.
  for (std::string_view code : codes) bin.record().text(0, code);
  dirs.write_bin(name, bin.bytes());
}

// The name and the code of an entry live in different outputs. The Code column is blank in the
// template and filled in the records, so "Head" is matched to "head" by being second in both. The
// last two rows have no name either; they go with "rarm" and "larm".
void bodylocs(const SampleDirs& dirs) {
  four_byte_table(dirs, "bodylocs",
                  {{"Body Location", "Code", "*EOL"}, {"None", "", "0"}, {"Head", "", "0"}, {"Neck", "", "0"},
                   {"Torso", "", "0"}, {"", "", "0"}, {"", "", "0"}},
                  {"none", "head", "neck", "tors", "rarm", "larm"});
}

// Both template columns are blank in the five data rows, so the records alone hold the codes, and
// the rows serve to fix how many there are.
void colors(const SampleDirs& dirs) {
  four_byte_table(dirs, "colors",
                  {{"Transform Color", "Code"}, {"", ""}, {"", ""}, {"", ""}, {"", ""}, {"", ""}},
                  {"whit", "lgry", "dgry", "blac", "lblu"});
}

// The order fixes the component index: "hd  " is 0, "tr  " 1, "lg  " 2 and "ra  " 3. monstats2
// stores variant values from 0 to 3 that index this list, so removing an entry would leave some of
// them without a match.
void compcode(const SampleDirs& dirs) {
  // The codes keep their trailing spaces in the list.
  four_byte_table(dirs, "compcode", {{"component", "code"}, {"", ""}, {"", ""}, {"", ""}, {"", ""}},
                  {"hd  ", "tr  ", "lg  ", "ra  "});
}

// Six named rows go with six codes. "mag" has three characters where its neighbours have four; it
// is passed without the trailing space that compcode and storepage write out.
void elemtypes(const SampleDirs& dirs) {
  four_byte_table(dirs, "elemtypes",
                  {{"Elemental Type", "Code", "*EOL"}, {"None", "", "0"}, {"Fire", "", "0"}, {"Lightning", "", "0"},
                   {"Magic", "", "0"}, {"Cold", "", "0"}, {"Poison", "", "0"}},
                  {"none", "fire", "ltng", "mag", "cold", "pois"});
}

// Here the template keeps the readable names and the records the codes, in the same order, so
// "Desert Guard" takes "gua" as the second entry of both lists.
void hiredesc(const SampleDirs& dirs) {
  four_byte_table(dirs, "hiredesc",
                  {{"Hireling Description", "Code", "*EOL"}, {"Rogue Scout", "", "0"}, {"Desert Guard", "", "0"},
                   {"Eastern Sorcerer", "", "0"}, {"Barbarian", "", "0"}},
                  {"rog", "gua", "iro", "bar"});
}

// The codes differ in length, from "hth" to "none", and all fit the four bytes. The monstats2
// sample stores "1hs" as text, so that code should stay in this list.
void hitclass(const SampleDirs& dirs) {
  four_byte_table(dirs, "hitclass",
                  {{"Hit Class", "Code", "*EOL"}, {"None", "", "0"}, {"Hand To Hand", "", "0"},
                   {"One Hand Swing", "", "0"}, {"Two Hand Swing", "", "0"}, {"Bow", "", "0"}},
                  {"none", "hth", "1hs", "2hs", "bow"});
}

// The file name is written as "MissCalc", while the sample is registered in lower case. The first
// column is blank in the data rows and the description is kept, so a description is tied to its
// code by row number.
void misscalc(const SampleDirs& dirs) {
  four_byte_table(dirs, "MissCalc",
                  {{"code", "*desc"}, {"", "missile level"}, {"", "missile range"}, {"", "caster level"},
                   {"", "random roll"}},
                  {"mlvl", "rng", "clvl", "rand"});
}

// The layout is the one of misscalc: blank codes in the template, with "ln12" for the first row
// and "lvl" for the fourth coming from the records.
void skillcalc(const SampleDirs& dirs) {
  four_byte_table(dirs, "skillcalc",
                  {{"code", "*desc"}, {"", "linear 1-2"}, {"", "linear 3-4"}, {"", "damage 1-2"},
                   {"", "skill level"}},
                  {"ln12", "ln34", "dm12", "lvl"});
}

// There are eight data rows but seven codes, because the "Expansion" row is a divider without a
// record. From there on the row number runs one ahead of the record index: "Druid" is data row 6
// counted from 0, but its code "dru" is record 5, and the last, unnamed row takes "ass".
void playerclass(const SampleDirs& dirs) {
  four_byte_table(dirs, "playerclass",
                  {{"Player Class", "Code"}, {"Amazon", ""}, {"Sorceress", ""}, {"Necromancer", ""}, {"Paladin", ""},
                   {"Barbarian", ""}, {"Expansion", ""}, {"Druid", ""}, {"", ""}},
                  {"ama", "sor", "nec", "pal", "bar", "dru", "ass"});
}

// The third row has no name and takes "mag ", whose trailing space is part of the code as given.
// Dropping the blank row would shift "Miscellaneous" onto that code.
void storepage(const SampleDirs& dirs) {
  four_byte_table(dirs, "storepage",
                  {{"Store Page", "Code"}, {"Armor", ""}, {"Weapons", ""}, {"", ""}, {"Miscellaneous", ""}},
                  {"armo", "weap", "mag ", "misc"});
}

void events(const SampleDirs& dirs) {
  dirs.write_template("events", table({{"event", "*desc"}, {"", "none"}, {"", "hit by missile"},
                                       {"", "hit by melee"}, {"", "kill"}, {"", "death"}}));
  // These records hold one 16-bit number and no text, so the blank event names in the template
  // cannot be recovered from them.
  Bin bin(2);
  // The values 0 to 4 equal the record positions, one for each of the five data rows.
  for (uint16_t value = 0; value < 5; ++value) bin.record().u16(0, value);
  dirs.write_bin("events", bin.bytes());
}

// The Index column is blank in the template and supplied by the records, row by row.
void monai(const SampleDirs& dirs) {
  dirs.write_template("monai", table({{"AI", "Index", "*desc"}, {"Idle", "", "does nothing"},
                                      {"Skeleton", "", "walks and hits"}, {"Zombie", "", "slow walker"},
                                      {"Bighead", "", "keeps its distance"}, {"Fallen", "", "runs away"}}));
  Bin bin(2);
  // The last two values are swapped on purpose of the data: "Bighead" in row 3 has index 4 and
  // "Fallen" in row 4 has index 3. Code that took the row number for the index would get these two
  // wrong while the first three still looked right.
  for (uint16_t index : {0, 1, 2, 4, 3}) bin.record().u16(0, index);
  dirs.write_bin("monai", bin.bytes());
}

void monplace(const SampleDirs& dirs) {
  dirs.write_template("monplace", table({{"code", "Id"}, {"", ""}, {"", ""}, {"", ""}, {"", ""}}));
  Bin bin(2);
  // The first two ids are exchanged, so row 0 has id 1 and row 1 has id 0. As in monai, the stored
  // value and the row position are different things.
  for (uint16_t id : {1, 0, 2, 3}) bin.record().u16(0, id);
  dirs.write_bin("monplace", bin.bytes());
}

// Writes a table whose three columns are split between the outputs: name and token go to the
// records, the code to the template. The header therefore needs three columns, and modes and
// template_codes need the same length and order.
void mode_table(const SampleDirs& dirs, std::string_view name, const std::vector<std::string>& header,
                std::initializer_list<std::pair<std::string_view, std::string_view>> modes,
                std::initializer_list<std::string_view> template_codes) {
  Rows rows = {header};
  // The first two cells stay blank because the records carry them. A code given as "" is blank
  // here too and has no place in the record, so for such a row neither output states it.
  for (std::string_view code : template_codes) rows.push_back({"", "", std::string(code)});
  dirs.write_template(name, table(rows));
  Bin bin(52);
  // The mode name has bytes 0 to 31 and the token starts at 32, leaving it 20 bytes of the 52. A
  // name longer than 32 characters would run into the token.
  for (const auto& [mode, token] : modes) bin.record().text(0, mode).text(32, token);
  dirs.write_bin(name, bin.bytes());
}

// "Walk" and "Attack1" have blank codes in the template, the other three modes have theirs, so
// both cases occur in one table.
void monmode(const SampleDirs& dirs) {
  mode_table(dirs, "monmode", {"name", "token", "code"},
             {{"Death", "de"}, {"Neutral", "nu"}, {"Walk", "wl"}, {"GetHit", "gh"}, {"Attack1", "a1"}},
             {"DT", "NU", "", "GH", ""});
}

// The blank codes fall on "Neutral" and "Run", other positions than in monmode.
void plrmode(const SampleDirs& dirs) {
  mode_table(dirs, "plrmode", {"Name", "Token", "Code"},
             {{"Death", "dt"}, {"Neutral", "nu"}, {"Walk", "wl"}, {"Run", "rn"}, {"Cast", "sc"}},
             {"DT", "", "WL", "", "SC"});
}

void overlay(const SampleDirs& dirs) {
  const std::vector<std::string> header = {
      "overlay",  "Filename",   "version",  "Character",    "Frames", "PreDraw",    "1ofN",    "Dir",
      "Open",     "Beta",       "Xoffset",  "Yoffset",      "Height1", "Height2",   "Height3", "Height4",
      "AnimRate", "InitRadius", "Radius",   "LoopWaitTime", "Trans",  "Red",        "Green",   "Blue",
      "NumDirections", "LocalBlood"};
  Rows rows = {header};
  for (const char* character : {"Amazon", "Sorceress", "", "Paladin"}) {
    // The row starts with as many empty cells as the header has columns, so the index used below
    // is a column number: 3 is "Character".
    std::vector<std::string> row(header.size());
    row[3] = character;
    rows.push_back(row);
  }
  dirs.write_template("overlay", table(rows));
  Bin bin(132);
  const char* files[] = {"aura\\holyfire", "cast\\cold", "hit\\blood", "aura\\might"};
  for (uint32_t i = 0; i < 4; ++i) {
    // The file name begins at offset 2 and the next field at 66, which leaves it 64 bytes. Values
    // that depend on i make the four records distinguishable, for example 16, 17, 18 and 19 at
    // offset 68.
    bin.record().text(2, files[i]).u16(66, 100).u32(68, 16 + i).u32(72, i % 2).u32(76, 1).u8(80, 1).u8(81, 0);
    // The cast has to come before the multiplication. With an unsigned i, -10 would be converted
    // to unsigned and i = 1 would give 4294967286 instead of -10.
    bin.i32(84, -10 * static_cast<int32_t>(i)).i32(88, 5).i32(92, 20).u32(108, 256).u32(116, 3 + i);
    // 64 * i gives 0, 64, 128 and 192; a fifth record would reach 256 and no longer fit the byte.
    // The last flag is set for record 2, the one with the "blood" file.
    bin.u8(124, 5).u8(125, 255).u8(126, 128).u8(127, 64 * i).u8(128, 8).u8(129, i == 2 ? 1 : 0);
  }
  dirs.write_bin("overlay", bin.bytes());
}

void sounds(const SampleDirs& dirs) {
  const std::vector<std::string> header = {
      "Sound",    "Index",      "FileName", "Volume",   "Group Size", "Loop",     "Fade In",  "Fade Out",
      "Defer Inst", "Stop Inst", "Duration", "Compound", "Reverb",   "Falloff",  "Cache",    "Async Only",
      "Priority", "Stream",     "Stereo",   "Tracking", "Solo",     "Music Vol", "Block 1", "Block 2",
      "Block 3"};
  Rows rows = {header};
  const char* names[][2] = {{"cursor_pickup", "cursor\\pickup.wav"},
                            {"cursor_drop", "cursor\\drop.wav"},
                            {"door_open", "object\\door_open.wav"},
                            {"sword_swing", "weapon\\swing.wav"},
                            {"potion_drink", "item\\potion.wav"}};
  for (const auto& [name, file] : names) {
    // The cells are addressed by column number: 3 is "Volume", 12 "Reverb" and 16 "Priority".
    // Inserting a header column before one of them means changing these numbers too.
    std::vector<std::string> row(header.size());
    row[0] = name;
    row[2] = file;
    row[3] = "255";
    row[12] = "1";
    row[16] = "100";
    rows.push_back(row);
  }
  dirs.write_template("sounds", table(rows));
  Bin bin(2);
  // "sword_swing" gets index 4 and "potion_drink" index 3, so the stored index is not the row
  // number for the last two sounds.
  for (uint16_t index : {0, 1, 2, 4, 3}) bin.record().u16(0, index);
  dirs.write_bin("sounds", bin.bytes());
  // This table is complete in its template, Index column included, and gets no records.
  dirs.write_template("SoundEnviron", table({{"Handle", "Index", "Song", "Day Ambience", "Night Ambience"},
                                             {"None", "0", "none", "none", "none"},
                                             {"Town", "1", "music\\town.wav", "ambient\\town_day.wav",
                                              "ambient\\town_night.wav"},
                                             {"Wild", "2", "music\\wild.wav", "ambient\\wind.wav",
                                              "ambient\\crickets.wav"},
                                             {"Cave", "3", "music\\cave.wav", "ambient\\drips.wav",
                                              "ambient\\drips.wav"}}));
}

void string_tables(const SampleDirs& dirs) {
  // The three key files have no header row: the first row is already a key with its text. A
  // string's position therefore counts from that row, and inserting one in the middle moves all
  // that follow. "dummy" and "x" have empty texts but still take up positions.
  dirs.write_template("string", table({{"ModStr1a", "+%d to Strength"},
                                       {"ModStr1b", "+%d to Dexterity"},
                                       {"ModStr1c", "+%d to Vitality"},
                                       {"ModStr1d", "+%d to Energy"},
                                       {"dummy", ""},
                                       {"x", ""},
                                       {"StrSklTreeTab1", "Bow and Crossbow"},
                                       {"StrSklTreeTab2", "Passive and Magic"},
                                       {"StrSklTreeTab3", "Javelin and Spear"},
                                       {"StrAllSkills", "+%d to Amazon Skill Levels"},
                                       {"StrClassOnly", "(Amazon Only)"},
                                       {"ItemTypeRing", "Ring"},
                                       {"ItemTypeAmulet", "Amulet"},
                                       {"ShortSword", "Short Sword"},
                                       {"LongSword", "Long Sword"},
                                       {"Cap", "Cap"},
                                       {"QuiltedArmor", "Quilted Armor"},
                                       {"HealingPotion", "Healing Potion"},
                                       {"Gold", "Gold"},
                                       {"Bishibosh", "Bishibosh"},
                                       {"Rakanishu", "Rakanishu"}}));
  dirs.write_template("patchstring", table({{"PatchModStr1", "+%d to Light Radius"},
                                            {"PatchModStr2", "Faster Run/Walk"},
                                            {"PatchAxe", "Hand Axe"},
                                            {"PatchShield", "Buckler"},
                                            {"PatchBoss", "Coldcrow"},
                                            {"PatchHelp", "Press H for help"}}));
  dirs.write_template("expansionstring", table({{"ExpStrAllSkills", "+%d to Druid Skill Levels"},
                                                {"ExpStrClassOnly", "(Druid Only)"},
                                                {"ExpClaw", "Katar"},
                                                {"ExpPelt", "Wolf Head"},
                                                {"ExpBoss", "Siege Boss"},
                                                {"ExpRuneword", "Runeword"}}));
}

}  // namespace

// The first argument is the table name, the second the function that writes it.
REGISTER_SAMPLE(bodylocs, bodylocs);
REGISTER_SAMPLE(colors, colors);
REGISTER_SAMPLE(compcode, compcode);
REGISTER_SAMPLE(elemtypes, elemtypes);
REGISTER_SAMPLE(events, events);
REGISTER_SAMPLE(hiredesc, hiredesc);
REGISTER_SAMPLE(hitclass, hitclass);
REGISTER_SAMPLE(misscalc, misscalc);
REGISTER_SAMPLE(monai, monai);
REGISTER_SAMPLE(monmode, monmode);
REGISTER_SAMPLE(monplace, monplace);
REGISTER_SAMPLE(overlay, overlay);
REGISTER_SAMPLE(playerclass, playerclass);
REGISTER_SAMPLE(plrmode, plrmode);
REGISTER_SAMPLE(skillcalc, skillcalc);
// This one registration also yields the SoundEnviron template.
REGISTER_SAMPLE(sounds, sounds);
REGISTER_SAMPLE(storepage, storepage);
// One name covers string, patchstring and expansionstring, which string_tables writes together.
REGISTER_SAMPLE(string, string_tables);

}  // namespace samples
