/*
 * Checks the short notation in which cube recipes write their inputs and outputs, first cell by
 * cell on hand-made bytes and then through a whole cubemain conversion. The fixture fills the
 * lists that turn indexes into names and clears the output levels. Those levels are shared state:
 * cube_output_cell() stores them, and the level columns print whatever was stored last, so column
 * order and earlier recipes affect the result.
 */
#include <gtest/gtest.h>

#include <array>

#include "tables/cube_notation.h"
#include "support/in_process.h"

using fixture::Bin;
using fixture::table;
using fixture::fill_list;
using fixture::fill_numbered_list;

namespace {

// Item index: 0 axe, 1 hax (weapons), 2 cap (armor), 3 gld, 4 r01 (misc).
class CubemainTest : public ::testing::Test {
 protected:
  // The lists set the limits used in the cases: item indexes end at 4, item types at 10, unique
  // items at number 2 and set items at number 1.
  void SetUp() override {
    fill_list(List::weapons, {"axe", "hax"});
    fill_list(List::armor, {"cap"});
    fill_list(List::misc, {"gld", "r01"});
    fill_list(List::itemtypes, {"weap", "armo", "helm", "tors", "ring", "amul", "gem", "jewl", "char", "scha", "rune"});
    fill_list(List::uniqueitems, {"The Gnasher", "Deathspade"});
    fill_list(List::setitems, {"Civerb's Ward"});
    fill_list(List::properties, {"pr0", "pr1", "pr2"});
    fill_list(List::playerclass, {"ama", "sor"});
    // The levels outlive a conversion, so without this a test could start with those of an earlier
    // one.
    cube_output_levels() = {};
  }
  // The lists filled in SetUp() are program state too and must not reach the tests that follow.
  void TearDown() override { fixture::reset_program_state(); }
};

struct InputCase {
  uint8_t flags, quality_flags;
  uint16_t id, number;
  uint8_t quality, quantity;
  const char* cell;
};

// Lays the fields out in the 8 bytes of one input, low byte first, so id 10 becomes the bytes 10
// and 0.
std::string input_cell(const InputCase& c) {
  const std::array<uint8_t, 8> bytes = {c.flags,
                                        c.quality_flags,
                                        static_cast<uint8_t>(c.id),
                                        static_cast<uint8_t>(c.id >> 8),
                                        static_cast<uint8_t>(c.number),
                                        static_cast<uint8_t>(c.number >> 8),
                                        c.quality,
                                        c.quantity};
  return cube_input_cell(Record(bytes.data(), bytes.size()), 0);
}

struct OutputCase {
  uint8_t flags, extra_flags;
  uint16_t id, number;
  uint8_t quality, count, kind;
  uint16_t prefix, suffix;
  const char* main_cell;   // in the column "output"
  const char* other_cell;  // in "output b" or "output c"
};

// Bytes 9 to 11, the levels, stay 0 because these cases do not cover them. A suffix of 300 is
// stored as 44 and 1.
std::array<uint8_t, 20> output_bytes(const OutputCase& c) {
  std::array<uint8_t, 20> b{};
  b[0] = c.flags;
  b[1] = c.extra_flags;
  b[2] = static_cast<uint8_t>(c.id);
  b[3] = static_cast<uint8_t>(c.id >> 8);
  b[4] = static_cast<uint8_t>(c.number);
  b[5] = static_cast<uint8_t>(c.number >> 8);
  b[6] = c.quality;
  b[7] = c.count;
  b[8] = c.kind;
  b[12] = static_cast<uint8_t>(c.prefix);
  b[13] = static_cast<uint8_t>(c.prefix >> 8);
  b[14] = b[15] = b[16] = b[17] = 0xEE;  // never read
  b[18] = static_cast<uint8_t>(c.suffix);
  b[19] = static_cast<uint8_t>(c.suffix >> 8);
  return b;
}

}  // namespace

// A lone item or item type is written bare; any further flag, quality or quantity puts the cell in
// quotes, even if it adds no text, as quality 10 shows. An item wins over an item type when both
// flags are set. For an item with bit 6, quality 7 looks the number up among the unique items and
// 5 among the set items, and the bare name is the whole cell.
TEST_F(CubemainTest, CubemainInputNotation) {
  const InputCase cases[] = {
      // plain forms
      {0x01, 0, 65535, 0, 0, 0, "any"},
      {0x01, 0, 1, 0, 0, 0, "hax"},
      {0x01, 0, 4, 0, 0, 0, "r01"},
      {0x01, 0, 5, 0, 0, 0, ""},  // past the item index
      {0x02, 0, 65535, 0, 0, 0, "any"},
      {0x02, 0, 3, 0, 0, 0, "tors"},
      {0x02, 0, 11, 0, 0, 0, ""},
      // quoted forms
      {0x01, 0, 65535, 0, 0, 3, "\"any,qty=3\""},
      {0x02, 1, 10, 0, 4, 0, "\"rune,bas,mag\""},
      {0x01, 7, 0, 0, 9, 2, "\"axe,bas,exc,eli,tmp,qty=2\""},
      {0xBD, 0, 2, 0, 0, 0, "\"cap,sock,nos,eth,noe,upg\""},
      {0x01, 0, 0, 0, 1, 0, "\"axe,low\""},
      {0x01, 0, 0, 0, 10, 0, "\"axe\""},  // no text for quality 10
      {0x03, 0, 0, 0, 0, 0, "\"axe\""},   // item and item type: the item, quoted
      {0x42, 0, 0, 0, 0, 0, "\"weap\""},  // bit 6 means nothing for an item type
      {0x11, 0, 5, 0, 0, 0, "\"\""},      // unresolved: two quotes, no modifiers
      {0x06, 0, 11, 0, 0, 0, "\"\""},
      // specific unique and set items
      {0x41, 0, 0, 1, 7, 0, "The Gnasher"},
      {0x41, 0, 0, 2, 7, 5, "Deathspade"},
      {0x41, 0, 0, 1, 5, 0, "Civerb's Ward"},
      {0x41, 0, 0, 3, 7, 0, ""},  // past the list
      {0x41, 0, 0, 0, 7, 0, ""},  // numbers count from 1
      {0x41, 0, 0, 1, 4, 0, ""},  // neither unique nor set
      // neither item nor item type
      {0x00, 0, 1, 0, 0, 0, ""},
      {0x40, 1, 1, 1, 7, 1, ""},
  };
  for (const InputCase& c : cases) {
    // The byte fields are cast because a uint8_t would be streamed as a character.
    EXPECT_EQ(input_cell(c), c.cell) << "flags " << int(c.flags) << " id " << c.id << " quality " << int(c.quality);
  }
}

// The kind picks the text: 1 to 3 are portals, 252 is an item, 253 an item type, 254 "useitem" and
// 255 "usetype". The count prints as "qty=" unless flag 2 makes it "sock=". Portals drop the
// modifiers but keep the quotes. Flag 8 names a unique or set item whatever the kind, but only
// with no extra flags: with extra flags 1 the cell is "axe,eli".
TEST_F(CubemainTest, CubemainOutputNotation) {
  const OutputCase cases[] = {
      // plain forms
      {0, 0, 0, 0, 0, 0, 1, 0, 0, "Cow Portal", "Cow Portal"},
      {0, 0, 0, 0, 0, 0, 2, 0, 0, "Pandemonium Portal", "Pandemonium Portal"},
      {0, 0, 0, 0, 0, 0, 3, 0, 0, "Pandemonium Finale Portal", "Pandemonium Finale Portal"},
      {0, 0, 0, 0, 0, 0, 255, 0, 0, "usetype", "usetype"},
      {0, 0, 0, 0, 0, 0, 254, 0, 0, "useitem", "useitem"},
      {0, 0, 10, 0, 0, 0, 253, 0, 0, "rune", "rune"},
      {0, 0, 11, 0, 0, 0, 253, 0, 0, "void", ""},
      {0, 0, 2, 0, 0, 0, 252, 0, 0, "cap", "cap"},
      {0, 0, 5, 0, 0, 0, 252, 0, 0, "void", ""},
      {0, 0, 0, 0, 0, 0, 0, 0, 0, "void", ""},
      {0, 0, 1, 0, 0, 0, 9, 0, 0, "void", ""},
      // quoted forms
      {0, 0, 0, 0, 0, 2, 1, 0, 0, "\"Cow Portal\"", "\"Cow Portal\""},
      {0x04, 0, 0, 0, 0, 0, 2, 7, 0, "\"Pandemonium Portal\"", "\"Pandemonium Portal\""},
      {0x02, 0, 1, 0, 0, 3, 252, 0, 0, "\"hax,sock=3\"", "\"hax,sock=3\""},
      {0x00, 0, 0, 0, 0, 2, 252, 0, 0, "\"axe,qty=2\"", "\"axe,qty=2\""},
      {0xB7, 7, 0, 0, 6, 4, 252, 12, 300, "\"axe,eth,sock=4,mod,exc,uns,rem,eli,rep,rch,rar,pre=12,suf=300\"",
       "\"axe,eth,sock=4,mod,exc,uns,rem,eli,rep,rch,rar,pre=12,suf=300\""},
      {0x00, 0, 0, 0, 4, 0, 254, 0, 0, "\"useitem,mag\"", "\"useitem,mag\""},
      {0x01, 0, 0, 0, 0, 0, 255, 0, 0, "\"usetype,mod\"", "\"usetype,mod\""},
      {0x00, 2, 4, 0, 0, 0, 253, 0, 0, "\"ring,rep\"", "\"ring,rep\""},
      {0x08, 1, 0, 0, 0, 0, 252, 0, 0, "\"axe,eli\"", "\"axe,eli\""},  // flags 8 with extra flags
      {0x04, 0, 5, 0, 0, 0, 252, 0, 0, "void", "\"\""},                // unresolved item
      {0x00, 0, 0, 0, 0, 1, 9, 0, 0, "void", "\"\""},                  // unknown kind
      // specific unique and set items
      {0x08, 0, 0, 2, 7, 0, 0, 0, 0, "Deathspade", "Deathspade"},
      {0x08, 0, 0, 1, 5, 3, 252, 0, 0, "Civerb's Ward", "Civerb's Ward"},
      {0x08, 0, 0, 3, 7, 0, 0, 0, 0, "void", ""},
      {0x08, 0, 0, 1, 6, 0, 0, 0, 0, "void", ""},
  };
  for (const OutputCase& c : cases) {
    const auto bytes = output_bytes(c);
    const Record record(bytes.data(), bytes.size());
    const std::string detail = "flags " + std::to_string(c.flags) + " kind " + std::to_string(c.kind);
    // The same bytes are read for both column sorts. An output that resolves to nothing is "void"
    // in the main column, and empty or just two quotes in the others.
    EXPECT_EQ(cube_output_cell(record, 0, true), c.main_cell) << detail;
    EXPECT_EQ(cube_output_cell(record, 0, false), c.other_cell) << detail;
  }
}

// Kind 0 gives an empty cell here, but the levels in bytes 9 to 11 must be stored all the same.
TEST_F(CubemainTest, CubemainOutputRemembersItsLevels) {
  std::array<uint8_t, 20> bytes{};
  bytes[9] = 12;
  bytes[10] = 0;
  bytes[11] = 99;
  cube_output_cell(Record(bytes.data(), bytes.size()), 0, false);
  EXPECT_EQ(cube_output_levels().lvl, 12);
  EXPECT_EQ(cube_output_levels().plvl, 0);
  EXPECT_EQ(cube_output_levels().ilvl, 99);
}

TEST_F(CubemainTest, CubemainConvertsRecipesWithLevelsFromTheLastOutput) {
  fixture::RunTree tree;
  // SetUp() has already filled the lists, and the expected names need them to be still there
  // during the run.
  fixture::InProcessRun run(tree, /*keep_lists=*/true);
  // The column order matters. "ilvl" stands before "output" and "c lvl" before "output c", so each
  // shows a level from an earlier output: in recipe 0, "c lvl" is the 30 of output b.
  const std::vector<std::string> header = {
      "description", "enabled", "class",     "ilvl",           "input 1",   "input 7", "output",  "lvl",
      "plvl",        "mod 1",   "mod 1 min", "mod 5 chance",   "output b",  "b lvl",   "b mod 1", "c lvl",
      "output c",    "c ilvl",  "c mod 5",   "c mod 5 chance", "numinputs", "*eol"};
  tree.add_template("cubemain", table({header, std::vector<std::string>(header.size(), "old")}));
  Bin bin(328);
  // Recipe 0: 3 rings and anything -> a misc item with levels 5/6/7; output b a portal with
  // lvl 30; output c "useitem" with ilvl 44.
  bin.record().u8(0, 1).u8(3, 1).u16(16, 3);
  bin.u8(20, 0x02).u16(22, 4).u8(27, 3).u8(68, 0x01).u16(70, 65535);
  // The first output starts at 76 and each output takes 84 bytes, so output b starts at 160 and
  // output c at 244. Mods begin 24 bytes in and are 12 bytes long.
  bin.u8(84, 252).u16(78, 3).u8(85, 5).u8(86, 6).u8(87, 7);
  // The minimum is a signed 16-bit value, so 0xFFFF prints as -1.
  bin.u32(100, 2).u16(106, 0xFFFF).u16(158, 50);
  bin.u8(168, 1).u8(169, 30).u32(184, 1);
  bin.u8(252, 254).u8(255, 44).u32(316, 0).u16(326, 100);
  // Recipe 1: outputs of all zeros but output c's ilvl 9; its ilvl column, placed before
  // "output", still shows the ilvl of recipe 0's output c.
  bin.record().u8(3, 7).u32(100, 3).u32(316, 0xFFFFFFFFU).u8(255, 9);
  tree.add_bin("cubemain", bin.bytes());
  ASSERT_EQ(run.phase("cubemain", 5), 1);
  // The parameter is the ilvl of recipe 0, the one cell that differs between the two conversions.
  // It is empty on the first, when the levels are still cleared.
  auto expected = [&](const char* first_ilvl) {
    return table(
        {header,
         {"cm0",        "1",  "sor", first_ilvl, "\"ring,qty=3\"", "any", "gld", "5",   "6", "pr2", "-1", "50",
          "Cow Portal", "30", "pr1", "30",       "useitem",        "44",  "pr0", "100", "3", "0"},
         {"cm1", "", "", "44", "", "", "void", "", "", "", "", "", "", "", "pr0", "", "", "9", "", "", "", "0"}});
  };
  EXPECT_EQ(tree.output("cubemain"), expected(""));
  // The levels outlive the conversion: a second one starts from recipe 1's output c.
  ASSERT_EQ(run.phase("cubemain", 5), 1);
  EXPECT_EQ(tree.output("cubemain"), expected("9"));
}
