/*
 * Checks the states table: the place of its 40 flag bits, its keys, and its lookups in skills,
 * missiles and other lists. Most conversion checks call phases one at a time and compare the text
 * in between, because phase 1 prints raw numbers and phase 5 replaces them with flags and keys.
 * Lists come from the small skills and missiles tables built by a helper, or from fill_list. The
 * last test runs the program on the same kind of tree to show that it resolves these tables
 * without phases being called by hand.
 */
#include <gtest/gtest.h>

#include "lookups/code_list.h"
#include "support/fixture.h"
#include "support/in_process.h"
#include "tables/skill_layouts.h"
#include "tables/skill_support.h"

using fixture::Bin;
using fixture::contains;
using fixture::fill_list;
using fixture::InProcessRun;
using fixture::RunTree;
using skill_tests::blank_table;
using skill_tests::cell;

namespace {

// Names run from bit 7 down to bit 0 of byte 16. So 0x81 is damblue and nosend, 0x40 is remhit and
// 0x02 is aura.
const std::vector<std::string> kFlagsOfByte16 = {"damblue", "remhit", "active", "pgsv",
                                                 "transform", "hide", "aura", "nosend"};

// Picks a sample of the columns: an index for several lists, flags of bytes 16 and 20, and immed,
// which is expected to be logged as not used.
std::vector<std::string> states_header() {
  std::vector<std::string> header = {"state", "id", "stat", "itemtrans", "overlay1", "pgsvoverlay",
                                     "skill", "missile", "life", "notondead", "immed", "eol"};
  header.insert(header.end(), kFlagsOfByte16.begin(), kFlagsOfByte16.end());
  return header;
}

// Small skills and missiles tables for the in-group lookups.
void add_skills_and_missiles(const RunTree& tree, uint32_t skills, uint32_t missiles) {
  tree.add_template("skills", blank_table({"skill", "Id"}, skills));
  Bin skill_bin(572);
  // The u32 at offset 0 is the Id column. Row 0 stores 0, which is written as an empty cell, so
  // the skills text shows an Id from the second row on.
  for (uint32_t i = 0; i < skills; ++i) skill_bin.record().u32(0, i);
  tree.add_bin("skills", skill_bin.bytes());
  tree.add_template("missiles", blank_table({"Missile", "Id"}, missiles));
  Bin missile_bin(420);
  for (uint32_t i = 0; i < missiles; ++i) missile_bin.record().u32(0, i);
  tree.add_bin("missiles", missile_bin.bytes());
}

}  // namespace

TEST(StatesLayout, DescriptorCountsAndOffsets) {
  const Layout& layout = states_layout();
  EXPECT_EQ(layout.size(), 69U);
  // The flags fill bytes 16 to 20, five bytes of eight bits each.
  EXPECT_EQ(skill_tests::flag_column_count(layout), 40U);
  skill_tests::expect_columns(layout, {
      {"pgsvoverlay", 14, FT_UINT16, 2}, {"damblue", 16, FT_CUSTOM, 1},    {"nosend", 16, FT_CUSTOM, 1},
      {"stambarblue", 19, FT_CUSTOM, 1}, {"notondead", 20, FT_CUSTOM, 1},  {"stat", 24, FT_UINT16, 2},
      {"light-r", 34, FT_UINT8, 1},      {"itemtrans", 44, FT_UINT8, 1},   {"missile", 58, FT_UINT16, 2},
  });
  // Bit 7 is the most significant bit of a flag's byte.
  const std::pair<std::string_view, int32_t> bits[] = {
      {"pgsvoverlay", -1}, {"damblue", 7}, {"nosend", 0}, {"stambarblue", 0}, {"notondead", 7}, {"stat", -1}};
  // Headers go through normalize_column_name before the search, and a bit of -1 marks a column
  // that is no flag. The result of find is used without a check, so a header missing from the
  // layout would break the test run instead of failing one expectation.
  for (const auto& [header, bit] : bits) EXPECT_EQ(layout.find(normalize_column_name(header))->bit, bit) << header;
  // The flags follow pgsvoverlay, the stat columns follow the flags.
  EXPECT_EQ(layout.descriptors()[8].name, "damblue");
  // The first flag is at position 8 and there are 40 of them, so the next column is at 48.
  EXPECT_EQ(layout.descriptors()[48].name, "stat");
  EXPECT_TRUE(states_lookups().missing().empty());
  EXPECT_EQ(states_lookups().size(), 15U);
}

TEST(StatesConversion, FlagsKeysAndLookupsOfBothPhases) {
  RunTree tree;
  add_skills_and_missiles(tree, 3, 2);
  // Two template rows for six records; the first row's key cell holds something else.
  std::string text = blank_table(states_header(), 2);
  // The first line break ends the header, so two characters further is the start of the first data
  // row. Replacing zero characters inserts the text into its key cell, and phase 1 must overwrite
  // it with st0.
  text.replace(text.find("\r\n") + 2, 0, "wrong");
  tree.add_template("states", text);
  Bin bin(60);
  // With three skills and two missiles, skill 2 and missile 1 are the last valid indexes. The next
  // record uses 3 and 2, the first invalid ones. stat 0xFFFF prints as 65535 until phase 5 looks
  // it up.
  bin.record().u8(16, 0x81).u16(24, 0xFFFF).u16(56, 2).u16(58, 1);
  bin.record().u8(20, 0x80).u16(56, 3).u16(58, 2);
  // Bit 0 of byte 20 is life and bit 7, set in the record before, is notondead. Testing one in
  // each row shows that the two ends are not swapped.
  bin.record().u8(20, 0x01);
  bin.record();
  bin.record();
  // The last record gives 0 for skill and missile, which must resolve to sk0 and ml0. Its id is 5,
  // equal to its row, while the rows between leave id at 0.
  bin.record().u16(0, 5).u16(56, 0).u16(58, 0).u8(16, 0x40);
  tree.add_bin("states", bin.bytes());

  InProcessRun run(tree);
  ASSERT_EQ(run.phase("states", 1), 1);
  const std::string first = tree.output("states");
  EXPECT_EQ(cell(first, 0, "state"), "st0");
  EXPECT_EQ(cell(first, 5, "state"), "st5");
  EXPECT_EQ(cell(first, 0, "damblue"), "");  // no flags in phase 1
  EXPECT_EQ(cell(first, 0, "skill"), "2");   // nor lookups
  EXPECT_EQ(cell(first, 0, "stat"), "65535");
  EXPECT_EQ(code_list(List::states).count(), 6U);
  EXPECT_EQ(code_text(List::states, 5), "st5");
  // Position 6 is one past the six entries and reads as empty text.
  EXPECT_EQ(code_text(List::states, 6), "");

  ASSERT_EQ(run.phase("states", 2), 1);  // runs skills and missiles phase 1; others are absent
  ASSERT_EQ(run.phase("states", 5), 1);
  const std::string out = tree.output("states");
  for (const std::string& flag : kFlagsOfByte16) {
    EXPECT_EQ(cell(out, 0, flag), flag == "damblue" || flag == "nosend" ? "1" : "") << flag;
    EXPECT_EQ(cell(out, 5, flag), flag == "remhit" ? "1" : "") << flag;
  }
  EXPECT_EQ(cell(out, 1, "notondead"), "1");
  EXPECT_EQ(cell(out, 1, "life"), "");
  EXPECT_EQ(cell(out, 2, "life"), "1");
  EXPECT_EQ(cell(out, 2, "notondead"), "");
  EXPECT_EQ(cell(out, 0, "stat"), "");  // no itemstatcost entries
  EXPECT_EQ(cell(out, 0, "skill"), "sk2");
  EXPECT_EQ(cell(out, 0, "missile"), "ml1");
  EXPECT_EQ(cell(out, 1, "skill"), "");  // not below the three skills
  EXPECT_EQ(cell(out, 1, "missile"), "");
  EXPECT_EQ(cell(out, 5, "skill"), "sk0");
  EXPECT_EQ(cell(out, 5, "missile"), "ml0");
  EXPECT_EQ(cell(out, 5, "id"), "5");
  for (size_t r = 0; r < 6; ++r) {
    EXPECT_EQ(cell(out, r, "state"), "st" + std::to_string(r));
    // The eol cells are 0 in all six rows, including the four that have no template row.
    EXPECT_EQ(cell(out, r, "eol"), "0");
  }
  EXPECT_EQ(code_list(List::states).count(), 6U);  // phase 5 adds nothing
  EXPECT_TRUE(contains(run.log(), "Not Used Field: immed\r\n"));
  EXPECT_FALSE(contains(run.log(), "Unknown Field"));
}

TEST(StatesConversion, ListsOfOtherTables) {
  RunTree tree;
  tree.add_template("states", blank_table({"state", "overlay1", "pgsvoverlay", "stat", "onsound", "offsound",
                                           "itemtype", "itemtrans", "cltevent"},
                                          2));
  Bin bin(60);
  // Row 0 uses valid indexes, 0 or 1, in all eight lookup columns: overlay1 1 is fade, pgsvoverlay
  // 0 is aura.
  bin.record().u16(2, 1).u16(14, 0).u16(24, 1).u16(38, 0).u16(40, 1).u16(42, 1).u8(44, 0).u16(48, 1);
  // Row 1 uses 2, one past each two-entry list, so those cells are empty. pgsvoverlay and offsound
  // are left at 0 and still show the first entries, aura and so0.
  bin.record().u16(2, 2).u16(24, 2).u16(38, 2).u16(42, 2).u8(44, 2).u16(48, 2);
  tree.add_bin("states", bin.bytes());
  InProcessRun run(tree);
  fill_list(List::overlay, {"aura", "fade"});
  fill_list(List::itemstatcost, {"strength", "energy"});
  fill_list(List::sounds, {"so0", "so1"});
  fill_list(List::itemtypes, {"weap", "armo"});
  fill_list(List::colors, {"whit", "blac"});
  fill_list(List::events, {"hitbymissile", "damagedinmelee"});
  ASSERT_EQ(run.phase("states", 5), 1);
  EXPECT_EQ(tree.output("states"),
            fixture::table({{"state", "overlay1", "pgsvoverlay", "stat", "onsound", "offsound", "itemtype",
                             "itemtrans", "cltevent"},
                            {"st0", "fade", "aura", "energy", "so0", "so1", "armo", "whit", "damagedinmelee"},
                            {"st1", "", "aura", "", "", "so0", "", "", ""}}));
}

TEST(StatesConversion, WholeRunResolvesSkillsAndMissiles) {
  RunTree tree;
  add_skills_and_missiles(tree, 2, 2);
  tree.add_template("states", blank_table({"state", "skill", "missile", "aura"}, 1));
  tree.add_bin("states", Bin(60).record().u16(56, 1).u16(58, 1).u8(16, 0x02).record().u16(56, 2).bytes());
  // Only states is named on the command line, yet skill and missile resolve and a skills text is
  // written, so the run has to process those tables as well. The second record has skill 2, past
  // two skills, and an unset missile, which gives ml0.
  const fixture::RunResult result = fixture::run_tree(tree, {"-file", "states"});
  EXPECT_EQ(result.exit_status, 0) << result.console;
  EXPECT_EQ(tree.output("states"),
            fixture::table({{"state", "skill", "missile", "aura"}, {"st0", "sk1", "ml1", "1"}, {"st1", "", "ml0", ""}}));
  EXPECT_EQ(tree.output("skills"), fixture::table({{"skill", "Id"}, {"sk0", ""}, {"sk1", "1"}}));
}
