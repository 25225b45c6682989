#include <gtest/gtest.h>

#include "engine/table.h"
#include "lookups/code_list.h"
#include "support/in_process.h"
#include "tables/monster_stats.h"
#include "tables/world_test_kit.h"

using fixture::Bin;
using fixture::RunTree;
using fixture::table;
using fixture::fill_list;
using world_test::fill_modes;
using fixture::InProcessRun;
using world_test::header_rows;

namespace {

constexpr uint32_t kSize = 424;

const ColumnDescriptor& column(std::string_view header) {
  return world_test::layout_column(monstats_layout(), header);
}

// The flag columns in the order of their bit in the flag word (bytes 12-15).
const std::vector<std::string> kFlagsByWordBit = {
    "isSpawn",    "isMelee",     "noRatio",    "opendoors",   "SetBoss",      "BossXfer",  "boss",
    "primeevil",  "npc",         "interact",   "inTown",      "lUndead",      "hUndead",   "demon",
    "flying",     "killable",    "switchai",   "nomultishot", "neverCount",   "petIgnore", "deathDmg",
    "genericSpawn", "zoo",       "placespawn", "inventory",   "enabled",      "NoShldBlock", "noAura",
    "rangedtype",
};

}  // namespace

TEST(MonstatsLayout, ColumnsOffsetsAndTypes) {
  const Layout& layout = monstats_layout();
  EXPECT_EQ(layout.size(), 253U);
  world_test::expect_fields(layout, kSize, {
      {"hcIdx", 0, FT_UINT16, 2},          {"DescStr", 8, FT_UINT16, 2},       {"Code", 16, FT_STRING, 4},
      {"spawn", 32, FT_UINT16, 2},         {"spawnx", 34, FT_INT8, 1},         {"minion2", 40, FT_UINT16, 2},
      {"Velocity", 50, FT_UINT8, 1},       {"MissSQ", 72, FT_UINT16, 2},       {"aidel(H)", 81, FT_UINT8, 1},
      {"aidist", 82, FT_UINT8, 1},         {"aip1", 86, FT_UINT16, 2},         {"aip8(H)", 132, FT_UINT16, 2},
      {"TreasureClass1", 134, FT_UINT16, 2}, {"TreasureClass1(N)", 142, FT_UINT16, 2},
      {"TreasureClass4(H)", 156, FT_UINT16, 2}, {"ToBlock(H)", 165, FT_UINT8, 1},
      {"minHP", 176, FT_UINT16, 2},        {"MinHP(N)", 178, FT_UINT16, 2},    {"maxHP", 182, FT_UINT16, 2},
      {"S1MaxD(H)", 252, FT_UINT16, 2},    {"El3Type", 259, FT_UINT8, 1},      {"El1Pct", 260, FT_UINT8, 1},
      {"El3Pct(H)", 268, FT_UINT8, 1},     {"El1MinD", 270, FT_UINT16, 2},     {"El3MaxD(H)", 304, FT_UINT16, 2},
      {"El3Dur(H)", 322, FT_UINT16, 2},    {"ResDm", 324, FT_INT16, 2},        {"ResPo(H)", 358, FT_INT16, 2},
      {"coldeffect(H)", 362, FT_INT8, 1},  {"SendSkills", 364, FT_UINT32, 4},  {"Skill8", 382, FT_UINT16, 2},
      {"Sk1mode", 392, FT_UINT16, 2},      {"Sk8lvl", 415, FT_UINT8, 1},       {"DamageRegen", 416, FT_UINT32, 4},
      {"SplClientEnd", 423, FT_UINT8, 1},
  });
}

TEST(MonstatsLayout, FlagColumnsPointAtTheByteOfTheirBit) {
  size_t flags = 0;
  for (const ColumnDescriptor& descriptor : monstats_layout().descriptors()) flags += descriptor.type == FT_CUSTOM;
  EXPECT_EQ(flags, 29U);
  for (uint32_t word_bit = 0; word_bit < kFlagsByWordBit.size(); ++word_bit) {
    const ColumnDescriptor& d = column(kFlagsByWordBit[word_bit]);
    EXPECT_EQ(d.type, FT_CUSTOM);
    EXPECT_EQ(d.width, 1);
    EXPECT_EQ(d.offset, 12 + word_bit / 8) << kFlagsByWordBit[word_bit];
    EXPECT_EQ(d.bit, static_cast<int32_t>(word_bit % 8)) << kFlagsByWordBit[word_bit];
  }
}

// Three records with hcIdx 0, 1, 2: the Id cells are ms0-ms2 whatever the template says, and a
// monster index resolves to the key at that position; the record count itself gives nothing.
TEST(MonstatsKeys, IdCellsAndMonsterIndexes) {
  RunTree tree;
  const std::vector<std::string> header = {"Id",    "hcIdx",   "BaseId",  "NextInClass",
                                           "spawn", "minion1", "minion2", "*eol"};
  tree.add_template("monstats", table({header, {"zombie", "", "", "", "", "", "", "x"},
                                          {"ghoul", "5", "", "", "", "", "", ""}}));
  Bin bin(kSize);
  bin.record().u16(0, 0).u16(2, 1).u16(4, 2).u16(32, 3).u16(38, 0).u16(40, 1);
  bin.record().u16(0, 1).u16(2, 1).u16(4, 0).u16(32, 2).u16(38, 3).u16(40, 65535);
  bin.record().u16(0, 2).u16(2, 2).u16(4, 3).u16(32, 0).u16(38, 2).u16(40, 2);
  tree.add_bin("monstats", bin.bytes());
  const auto result = fixture::run_tree(tree, {"-file", "monstats"});
  ASSERT_EQ(result.exit_status, 0) << result.console;
  EXPECT_EQ(tree.output("monstats"), table({header,
                                            {"ms0", "", "ms1", "ms2", "", "ms0", "ms1", "0"},
                                            {"ms1", "1", "ms1", "ms0", "ms2", "", "", "0"},
                                            {"ms2", "2", "ms2", "", "ms0", "ms2", "ms2", "0"}}));
}

// Keys go to the entry their hcIdx names; a hcIdx the list has no entry for stores nothing.
// Phase 1 shows plain numbers, phase 5 the keys.
TEST(MonstatsKeys, StoredAtTheirHcIdx) {
  RunTree tree;
  InProcessRun run(tree);
  const std::vector<std::string> header = {"Id", "hcIdx", "BaseId", "boss"};
  tree.add_template("monstats", table({header}));
  Bin bin(kSize);
  bin.record().u16(0, 2).u16(2, 0).u8(12, 0x40);
  bin.record().u16(0, 0).u16(2, 1);
  bin.record().u16(0, 9).u16(2, 2);
  tree.add_bin("monstats", bin.bytes());

  ASSERT_EQ(run.phase("monstats", 1), 1);
  EXPECT_EQ(tree.output("monstats"),
            table({header, {"ms0", "2", "", ""}, {"ms1", "", "1", ""}, {"ms2", "9", "2", ""}}));
  const CodeList& keys = code_list(List::monstats);
  EXPECT_EQ(keys.count(), 3U);
  EXPECT_EQ(keys.at(0), "ms1");
  EXPECT_EQ(keys.at(1), "");
  EXPECT_EQ(keys.at(2), "ms0");
  EXPECT_EQ(keys.at(3), std::nullopt);

  ASSERT_EQ(run.phase("monstats", 5), 1);
  EXPECT_EQ(tree.output("monstats"),
            table({header, {"ms0", "2", "ms1", "1"}, {"ms1", "", "", ""}, {"ms2", "9", "ms0", ""}}));
}

TEST(MonstatsKeys, TemplateWithoutIdCollectsNoKeys) {
  RunTree tree;
  tree.add_template("monstats", table({{"hcIdx", "BaseId", "*eol"}}));
  tree.add_bin("monstats", Bin(kSize).record().u16(0, 0).u16(2, 0).bytes());
  ASSERT_EQ(fixture::run_tree(tree, {"-file", "monstats"}).exit_status, 0);
  EXPECT_EQ(tree.output("monstats"), table({{"hcIdx", "BaseId", "*eol"}, {"", "", "0"}}));
}

// Record i sets bit i of the flag word and nothing else; the last record sets the three bits
// above the flags (byte 15 = 0xE0), which no column shows.
TEST(MonstatsFlags, EachColumnShowsItsBitOfTheFlagWord) {
  RunTree tree;
  tree.add_template("monstats", table({kFlagsByWordBit}));
  Bin bin(kSize);
  for (uint32_t bit = 0; bit < kFlagsByWordBit.size(); ++bit) {
    bin.record().u32(12, 1U << bit);
  }
  bin.record().u8(15, 0xE0);
  tree.add_bin("monstats", bin.bytes());
  ASSERT_EQ(fixture::run_tree(tree, {"-file", "monstats"}).exit_status, 0);
  const auto rows = header_rows(tree.output("monstats"));
  ASSERT_EQ(rows.size(), kFlagsByWordBit.size() + 1);
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < kFlagsByWordBit.size(); ++c) {
      EXPECT_EQ(rows[r].at(kFlagsByWordBit[c]), r == c ? "1" : "") << "record " << r << " " << kFlagsByWordBit[c];
    }
  }
}

// With a tc offset of 161, field value t names treasure class t - 161; a value below the
// offset wraps and gives nothing, and so do the class "Gold" and a value past the list.
TEST(MonstatsTreasureClasses, TheOffsetAndTheGoldRule) {
  RunTree tree;
  InProcessRun run(tree);
  const std::vector<std::string> header = {"TreasureClass1",    "TreasureClass2",    "TreasureClass3",
                                           "TreasureClass4",    "TreasureClass1(N)", "TreasureClass4(H)",
                                           "TreasureClass2(H)", "TCQuestId"};
  tree.add_template("monstats", table({header}));
  Bin bin(kSize);
  bin.record().u16(134, 161).u16(136, 160).u16(138, 0).u16(140, 162).u16(142, 163).u16(156, 164).u16(152, 165);
  bin.u8(158, 161);
  tree.add_bin("monstats", bin.bytes());
  fill_list(List::treasureclassex, {"Act 1 Melee A", "Gold", "Act 2 Junk", "Act 3 Equip B"});
  set_tc_offset(161);
  ASSERT_EQ(run.phase("monstats", 1), 1);
  ASSERT_EQ(run.phase("monstats", 5), 1);
  EXPECT_EQ(tree.output("monstats"),
            table({header, {"Act 1 Melee A", "", "", "", "Act 2 Junk", "Act 3 Equip B", "", "161"}}));
}

// Sk<n>mode: a sequence of 65535 with a nonzero mode byte (384 + n - 1) names the mode;
// otherwise the sequence is looked up in monseq and the mode byte is ignored.
TEST(MonstatsSkillModes, SequenceOrMode) {
  RunTree tree;
  InProcessRun run(tree);
  const std::vector<std::string> header = {"Sk1mode", "Sk2mode", "Sk3mode", "Sk4mode", "Sk5mode", "Sk8mode"};
  tree.add_template("monstats", table({header}));
  Bin bin(kSize);
  bin.record().u16(392, 65535).u8(384, 4);  // mode 4
  bin.u16(394, 3).u8(385, 4);               // sequence 3
  bin.u16(396, 65535).u8(386, 0);           // sequence 65535: none
  bin.u16(398, 65535).u8(387, 9);           // mode 9: past the modes
  bin.u16(400, 0).u8(388, 0);               // sequence 0
  bin.u16(406, 65535).u8(391, 1);           // the last slot's mode byte
  tree.add_bin("monstats", bin.bytes());
  fill_modes({"DT", "NU", "WL", "GH", "A1", "A2"});
  fill_list(List::monseq, {"mq0", "mq1", "mq2", "mq3"});
  ASSERT_EQ(run.phase("monstats", 1), 1);
  ASSERT_EQ(run.phase("monstats", 5), 1);
  EXPECT_EQ(tree.output("monstats"), table({header, {"A1", "mq3", "", "", "mq0", "NU"}}));
}

// Each index column resolves through its provider's list: a value below the list's count
// gives the entry, anything else an empty cell.
TEST(MonstatsLookups, IndexColumnsResolveThroughTheirLists) {
  RunTree tree;
  InProcessRun run(tree);
  struct Case {
    const char* header;
    uint32_t offset;
    uint16_t value;  // written as uint16 (uint8 columns take the low byte)
    const char* cell;
  };
  const Case cases[] = {
      {"MonSound", 20, 1, "zombie"},   {"UMonSound", 22, 2, ""},      {"MonStatsEx", 24, 1, "ms1"},
      {"MonProp", 26, 0, "mp0"},       {"MonType", 28, 1, "undead"},  {"AI", 30, 1, "Zombie"},
      {"spawnmode", 36, 1, "NU"},      {"MissA1", 58, 1, "firebolt"}, {"MissSQ", 72, 0, "arrow"},
      {"SkillDamage", 168, 1, "Bash"}, {"El1Mode", 254, 2, "WL"},     {"El2Type", 258, 1, "fire"},
      {"El3Type", 259, 7, ""},         {"Skill1", 368, 0, "Attack"},  {"Skill8", 382, 1, "Bash"},
      {"Skill5", 376, 0, "Attack"},
  };
  std::vector<std::string> header;
  std::vector<std::string> expected;
  Bin bin(kSize);
  bin.record();
  for (const Case& c : cases) {
    header.push_back(c.header);
    expected.push_back(c.cell);
    if (column(c.header).type == FT_UINT8) {
      bin.u8(c.offset, static_cast<uint8_t>(c.value));
    } else {
      bin.u16(c.offset, c.value);
    }
  }
  bin.record().u16(30, 2).u16(376, 9);
  tree.add_template("monstats", table({header}));
  tree.add_bin("monstats", bin.bytes());
  fill_list(List::monsounds, {"skeleton", "zombie"});
  fill_list(List::monstats2, {"ms0", "ms1"});
  fill_list(List::monprop, {"mp0"});
  fill_list(List::montype, {"demon", "undead"});
  fill_list(List::monai, {"Idle", "Zombie"});
  fill_modes({"DT", "NU", "WL"});
  fill_list(List::missiles, {"arrow", "firebolt"});
  fill_list(List::skills, {"Attack", "Bash"});
  fill_list(List::elemtypes, {"none", "fire", "ltng"});
  ASSERT_EQ(run.phase("monstats", 1), 1);
  ASSERT_EQ(run.phase("monstats", 5), 1);
  const auto rows = header_rows(tree.output("monstats"));
  ASSERT_EQ(rows.size(), 2U);
  for (size_t i = 0; i < header.size(); ++i) EXPECT_EQ(rows[0].at(header[i]), expected[i]) << header[i];
  // The second record holds AI 2 and Skill5 9, neither of which has an entry; every other
  // field is 0, which names entry 0 of each list.
  EXPECT_EQ(rows[1].at("AI"), "");
  EXPECT_EQ(rows[1].at("Skill5"), "");
  EXPECT_EQ(rows[1].at("MonSound"), "skeleton");
  EXPECT_EQ(rows[1].at("El3Type"), "none");
  EXPECT_EQ(rows[1].at("spawnmode"), "DT");
}

// Phase 2 runs phase 1 of its thirteen dependencies in a fixed order (monstats itself first,
// which only prints its banners; the dependencies' own dependencies nest inside them).
TEST(MonstatsPhases, DependenciesRunInOrder) {
  RunTree tree;
  tree.add_template("monstats", table({{"Id", "hcIdx"}}));
  tree.add_bin("monstats", Bin(kSize).record().bytes());
  const auto result = fixture::run_tree(tree, {"-file", "monstats"});
  ASSERT_EQ(result.exit_status, 0);
  const size_t from = result.console.find("****************phase 2****************");
  const size_t to = result.console.find("****************phase 3****************");
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  const std::string phase2 = result.console.substr(from, to - from);
  // Banners: "#...#depend NAME#...#" opens a dependency, "#...#NAME#...#" closes it.
  const std::string open_mark = "#############depend ";
  const std::string close_mark = "################";
  auto between = [](const std::string& line, const std::string& head, const std::string& tail) -> std::string {
    if (line.size() < head.size() + tail.size() + 1 || line.compare(0, head.size(), head) != 0 ||
        line.compare(line.size() - tail.size(), tail.size(), tail) != 0) {
      return "";
    }
    return line.substr(head.size(), line.size() - head.size() - tail.size());
  };
  std::vector<std::string> stack;
  std::vector<std::string> outermost;
  size_t start = 0;
  while (start < phase2.size()) {
    size_t end = phase2.find('\n', start);
    if (end == std::string::npos) end = phase2.size();
    const std::string line = phase2.substr(start, end - start);
    if (const std::string opened = between(line, open_mark, "#############\r"); !opened.empty()) {
      if (stack.empty()) outermost.push_back(opened);
      stack.push_back(opened);
    } else if (!stack.empty() && between(line, close_mark, close_mark + "\r") == stack.back()) {
      stack.pop_back();
    }
    start = end + 1;
  }
  EXPECT_TRUE(stack.empty());
  const std::vector<std::string> expected = {"monstats", "monstats2", "string",   "monsounds",       "monprop",
                                             "montype",  "monai",     "monmode",  "monseq",          "missiles",
                                             "treasureclassex", "elemtypes", "skills"};
  EXPECT_EQ(outermost, expected);
}
