// Samples of the game-rule tables: arena, difficultylevels, experience, gamble, itemratio.
#include "sample_kit.h"

namespace samples {
namespace {

// The first record repeats the Duel row number for number, so text and binary can be compared
// directly. The second has values of its own behind a blank row.
void arena(const SampleDirs& dirs) {
  dirs.write_template("arena", table({{"Arena", "Suicide", "PlayerKill", "PlayerKillPercent", "MonsterKill",
                                       "PlayerDeath", "PlayerDeathPercent", "MonsterDeath"},
                                      {"Duel", "-10", "50", "10", "1", "0", "10", "-1"},
                                      {"", "", "", "", "", "", "", ""}}));
  Bin bin(28);
  bin.record().i32(0, -10).i32(4, 50).i32(8, 10).i32(12, 1).i32(16, 0).i32(20, 10).i32(24, -1);
  bin.record().i32(0, -5).i32(4, 25).i32(8, 5).i32(12, 2).i32(16, -2).i32(20, 5).i32(24, 0);
  // Sets one field out of seven, giving a record that is nearly empty. It is also one record more
  // than the template has rows.
  bin.record().i32(12, 3);
  dirs.write_bin("arena", bin.bytes());
}

// Four records stand against three named rows, so the last record has no name in the template. The
// function also writes two small tables that have no binary half.
void difficultylevels(const SampleDirs& dirs) {
  static const char* const kColumns[] = {
      "ResistPenalty",       "DeathExpPenalty",   "UberCodeOddsNormal",  "UberCodeOddsGood",
      "MonsterSkillBonus",   "MonsterFreezeDivisor", "MonsterColdDivisor", "AiCurseDivisor",
      "UltraCodeOddsNormal", "UltraCodeOddsGood", "LifeStealDivisor",    "ManaStealDivisor",
      "UniqueDamageBonus",   "ChampionDamageBonus", "HireableBossDamagePercent", "MonsterCEDamagePercent",
      "StaticFieldMin",      "GambleRare",        "GambleSet",           "GambleUnique",
      "GambleUber",          "GambleUltra"};
  std::vector<std::string> header = {"Name"};
  header.insert(header.end(), std::begin(kColumns), std::end(kColumns));
  dirs.write_template("DifficultyLevels", rows_named(header, {"Normal", "Nightmare", "Hell"}));
  Bin bin(88);
  for (int level = 0; level < 4; ++level) {
    // Column 0 is written apart from the rest because it is negative: 0, -40, -80 and -120.
    bin.record().i32(0, -40 * level);
    // Columns stay below 100, so no two of these cells share a value, and a misplaced field shows
    // at once. Level 2, column 5 holds 205 at offset 20. The 22 columns of 4 bytes fill the
    // 88-byte record.
    for (uint32_t column = 1; column < 22; ++column) bin.u32(column * 4, static_cast<uint32_t>(level * 100 + column));
  }
  dirs.write_bin("DifficultyLevels", bin.bytes());
  dirs.write_template("cubemod", table({{"cube modifier type", "code"}, {"sockets", "sock"}, {"ethereal", "eth"}}));
  dirs.write_template("cubetype", table({{"cube item type", "code"}, {"any", "any"}, {"rune", "rune"}}));
}

void experience(const SampleDirs& dirs) {
  const std::vector<std::string> header = {"Level",     "Amazon", "Sorceress", "Necromancer", "Paladin",
                                           "Barbarian", "Druid",  "Assassin",  "ExpRatio"};
  std::vector<std::vector<std::string>> rows = {header, {"MaxLvl", "99", "99", "99", "99", "99", "99", "99", "10"}};
  for (int level = 0; level < 5; ++level) rows.push_back(std::vector<std::string>(header.size()));
  dirs.write_template("Experience", table(rows));
  Bin bin(32);
  // The first record matches the MaxLvl row: seven limits of 99, then the ratio 10 at 28. The
  // Level column is not stored, which leaves eight numbers, or 32 bytes.
  bin.record();
  for (uint32_t column = 0; column < 7; ++column) bin.u32(column * 4, 99);
  bin.u32(28, 10);
  for (uint32_t level = 0; level < 5; ++level) {
    bin.record();
    // Grows with the square of the level: 0, 500, 2000, 4500, 8000. All seven classes share the
    // value.
    for (uint32_t column = 0; column < 7; ++column) bin.u32(column * 4, level * level * 500);
    bin.u32(28, 1024);
  }
  dirs.write_bin("Experience", bin.bytes());
}

void gamble(const SampleDirs& dirs) {
  dirs.write_template("gamble", table({{"name", "code"}, {"", ""}, {"", ""}, {"", ""}}));
  Bin bin(12);
  // The last code is exactly 12 characters, the whole record, so it leaves no byte for a
  // terminating zero. The four codes face only three blank template rows.
  for (const char* code : {"rin", "amu", "cap", "longcode1234"}) bin.record().text(0, code);
  dirs.write_bin("gamble", bin.bytes());
}

void itemratio(const SampleDirs& dirs) {
  const std::vector<std::string> header = {
      "Function", "Version",   "Uber",       "Class Specific", "Unique",     "UniqueDivisor", "UniqueMin",
      "Rare",     "RareDivisor", "RareMin",  "Set",            "SetDivisor", "SetMin",        "Magic",
      "MagicDivisor", "MagicMin", "HiQuality", "HiQualityDivisor", "Normal", "NormalDivisor"};
  dirs.write_template("itemratio", rows_named(header, {"Item Ratio", "Item Ratio Uber", "Item Ratio Class"}));
  Bin bin(68);
  for (uint32_t set = 0; set < 3; ++set) {
    bin.record();
    // These are the sixteen columns from Unique to NormalDivisor. The smallest value is 400 - 300
    // - 2 = 98, so the unsigned subtraction can't wrap.
    for (uint32_t column = 0; column < 16; ++column) bin.u32(column * 4, 400 - column * 20 - set);
    // The flag at 66 is set only for the Uber row and the one at 67 only for the Class row, in
    // step with the three template names.
    bin.u16(64, 1).u8(66, set == 1 ? 1 : 0).u8(67, set == 2 ? 1 : 0);
  }
  dirs.write_bin("itemratio", bin.bytes());
}

}  // namespace

REGISTER_SAMPLE(arena, arena);
// This one entry also covers cubemod and cubetype, which are written by the same function.
REGISTER_SAMPLE(difficultylevels, difficultylevels);
REGISTER_SAMPLE(experience, experience);
REGISTER_SAMPLE(gamble, gamble);
REGISTER_SAMPLE(itemratio, itemratio);

}  // namespace samples
