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

constexpr uint32_t kSize = 308;

const std::vector<std::string> kComponentColumns = {"HDv", "TRv", "LGv", "Rav", "Lav", "RHv", "LHv", "SHv",
                                                    "S1v", "S2v", "S3v", "S4v", "S5v", "S6v", "S7v", "S8v"};

}  // namespace

TEST(Monstats2Layout, ColumnsOffsetsAndTypes) {
  const Layout& layout = monstats2_layout();
  EXPECT_EQ(layout.size(), 125U);
  size_t flags = 0;
  for (const ColumnDescriptor& descriptor : layout.descriptors()) flags += descriptor.type == FT_CUSTOM;
  EXPECT_EQ(flags, 60U);
  world_test::expect_fields(layout, kSize, {
      {"Id", 0, FT_UINT32, 4},          {"SizeX", 8, FT_UINT8, 1},          {"MeleeRng", 14, FT_UINT8, 1},
      {"BaseW", 16, FT_STRING, 4},      {"HitClass", 20, FT_UINT8, 1},      {"HDv", 38, FT_STRING, 12},
      {"Rav", 74, FT_STRING, 12},       {"Lav", 86, FT_STRING, 12},         {"S8v", 218, FT_STRING, 12},
      {"TotalPieces", 236, FT_UINT32, 4}, {"dDT", 244, FT_UINT8, 1},        {"dSC", 251, FT_UINT8, 1},
      {"dRN", 259, FT_UINT8, 1},        {"ResurrectMode", 267, FT_UINT8, 1}, {"ResurrectSkill", 268, FT_UINT16, 2},
      {"htTop", 270, FT_INT16, 2},      {"htHeight", 276, FT_INT16, 2},     {"automapCel", 280, FT_UINT32, 4},
      {"light-r", 287, FT_UINT8, 1},    {"Utrans(H)", 292, FT_UINT8, 1},    {"Heart", 296, FT_STRING, 4},
      {"BodyPart", 300, FT_STRING, 4},  {"restore", 304, FT_UINT32, 4},
  });
}

// One bit set per record; exactly the column of that bit shows "1". Bit 6 of byte 260 and the
// top three bits of byte 6 have no column.
TEST(Monstats2Flags, EachColumnShowsItsBit) {
  struct Case {
    uint32_t byte;
    uint8_t value;
    const char* column;  // "" for none
  };
  const Case cases[] = {
      {4, 0x80, "corpseSel"}, {4, 0x01, "noGfxHitTest"}, {5, 0x40, "Shadow"}, {5, 0x01, "revive"},
      {6, 0x10, "unflatDead"}, {6, 0x01, "compositeDeath"}, {6, 0xE0, ""},    {232, 0x01, "HD"},
      {232, 0x08, "RA"},      {232, 0x10, "LA"},          {232, 0x80, "SH"},   {233, 0x01, "S1"},
      {233, 0x80, "S8"},      {240, 0x01, "mDT"},         {240, 0x80, "mSC"},  {241, 0x01, "mS1"},
      {241, 0x10, "mDD"},     {241, 0x80, "mRN"},         {260, 0x80, "SCmv"}, {260, 0x40, ""},
      {260, 0x20, "A2mv"},    {260, 0x10, "A1mv"},        {260, 0x0F, ""},     {261, 0x01, "S1mv"},
      {261, 0x08, "S4mv"},    {261, 0xF0, ""},
  };
  std::vector<std::string> header;
  for (const ColumnDescriptor& descriptor : monstats2_layout().descriptors()) {
    if (descriptor.type == FT_CUSTOM) header.push_back(descriptor.name);  // flag names need no rewriting
  }
  RunTree tree;
  tree.add_template("monstats2", table({header}));
  Bin bin(kSize);
  for (const Case& c : cases) bin.record().u8(c.byte, c.value);
  tree.add_bin("monstats2", bin.bytes());
  tree.add_template("monstats", table({{"Id"}}));
  tree.add_bin("monstats", Bin(424).bytes());
  ASSERT_EQ(fixture::run_tree(tree, {"-file", "monstats2"}).exit_status, 0);
  const auto rows = header_rows(tree.output("monstats2"));
  ASSERT_EQ(rows.size(), std::size(cases));
  for (size_t r = 0; r < rows.size(); ++r) {
    for (const std::string& name : header) {
      EXPECT_EQ(rows[r].at(name), name == cases[r].column ? "1" : "")
          << "byte " << cases[r].byte << " value " << int(cases[r].value) << " column " << name;
    }
  }
}

// A row's Id cell is the key of monster class Id, stored at entry Id of the monstats2 list, so
// that monstats' MonStatsEx shows the same key. An Id past the monster keys gives an empty
// cell (and an empty entry); one past the monstats2 records is not stored.
TEST(Monstats2Keys, IdTakesTheMonsterKey) {
  RunTree tree;
  tree.add_template("monstats", table({{"Id", "hcIdx", "MonStatsEx"}}));
  Bin monsters(424);
  const uint16_t stats_ex[] = {2, 4, 5};
  for (uint16_t m = 0; m < 3; ++m) monsters.record().u16(0, m).u16(24, stats_ex[m]);
  tree.add_bin("monstats", monsters.bytes());
  tree.add_template("monstats2", table({{"Id", "EOL"}, {"skeleton", "x"}}));
  Bin graphics(kSize);
  for (const uint32_t id : {2U, 4U, 0U, 1U, 7U}) graphics.record().u32(0, id);
  tree.add_bin("monstats2", graphics.bytes());

  ASSERT_EQ(fixture::run_tree(tree, {"-file", "monstats"}).exit_status, 0);
  EXPECT_EQ(tree.output("monstats"), table({{"Id", "hcIdx", "MonStatsEx"}, {"ms0", "", "ms2"}, {"ms1", "1", ""},
                                            {"ms2", "2", ""}}));
  // Converted once, in phase 1, where the template's EOL cell is kept.
  EXPECT_EQ(tree.output("monstats2"),
            table({{"Id", "EOL"}, {"ms2", "x"}, {"", ""}, {"ms0", ""}, {"ms1", ""}, {"", ""}}));

  ASSERT_EQ(fixture::run_tree(tree, {"-file", "monstats2"}).exit_status, 0);
  EXPECT_EQ(tree.output("monstats2"),
            table({{"Id", "EOL"}, {"ms2", "0"}, {"", "0"}, {"ms0", "0"}, {"ms1", "0"}, {"", "0"}}));
}

TEST(Monstats2Keys, EntriesAreStoredAtId) {
  RunTree tree;
  InProcessRun run(tree);
  tree.add_template("monstats", table({{"Id"}}));
  Bin monsters(424);
  for (int m = 0; m < 6; ++m) monsters.record().u16(0, static_cast<uint16_t>(m));
  tree.add_bin("monstats", monsters.bytes());
  tree.add_template("monstats2", table({{"Id"}}));
  Bin graphics(kSize);
  for (const uint32_t id : {5U, 0U, 3U, 1U, 2U, 4U, 6U}) graphics.record().u32(0, id);
  tree.add_bin("monstats2", graphics.bytes());
  ASSERT_EQ(run.phase("monstats2", 1), 1);  // runs monstats' phase 1 first
  const CodeList& list = code_list(List::monstats2);
  EXPECT_EQ(list.count(), 7U);
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(list.at(i), "ms" + std::to_string(i));
  EXPECT_EQ(list.at(6), "");  // Id 6 names no monster
}

// The variant cell of a component: at most its count of codes, taken from its twelve code
// bytes in order, skipping bytes with no compcode entry; quoted when the count is 2 or more.
TEST(Monstats2Components, VariantCountAndCodes) {
  struct Case {
    uint8_t count;
    std::vector<uint8_t> codes;  // the rest of the twelve bytes are 0xFF (no entry)
    const char* cell;
  };
  const Case cases[] = {
      {0, {1, 2}, ""},                         // HDv
      {1, {2}, "hvy"},                         // TRv
      {2, {0, 1}, "\"lit,med\""},              // LGv
      {2, {}, "\"\""},                         // Rav: nothing resolves
      {3, {7, 1, 2, 3}, "\"med,hvy,1hs\""},    // Lav: the first byte is skipped
      {1, {200, 3, 0}, "1hs"},                 // RHv
      {1, {}, ""},                             // LHv
      {5, {4, 0}, "\"x,lit\""},                // SHv: fewer codes than the count
      {255, {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1}, "\"lit,med,hvy,1hs,x,lit,med,hvy,1hs,x,lit,med\""},  // S1v
      {2, {0, 0}, "\"lit,lit\""},              // S2v
  };
  RunTree tree;
  InProcessRun run(tree);
  std::vector<std::string> header(kComponentColumns.begin(), kComponentColumns.begin() + std::size(cases));
  header.push_back("EOL");
  tree.add_template("monstats2", table({header}));
  Bin bin(kSize);
  bin.record();
  for (uint32_t k = 0; k < std::size(cases); ++k) {
    bin.u8(21 + k, cases[k].count);
    for (uint32_t slot = 0; slot < 12; ++slot) {
      bin.u8(38 + 12 * k + slot, slot < cases[k].codes.size() ? cases[k].codes[slot] : 0xFF);
    }
  }
  tree.add_bin("monstats2", bin.bytes());
  // compcode keeps its codes as stored, trailing blanks included.
  CodeList& compcode = code_list(List::compcode);
  compcode.allocate(5);
  for (const std::string_view code : {"lit ", "med ", "hvy", "1hs ", "x   "}) compcode.append(code, false);
  ASSERT_EQ(run.phase("monstats2", 1), 1);
  ASSERT_EQ(run.phase("monstats2", 5), 1);
  const auto rows = header_rows(tree.output("monstats2"));
  ASSERT_EQ(rows.size(), 1U);
  for (uint32_t k = 0; k < std::size(cases); ++k) EXPECT_EQ(rows[0].at(header[k]), cases[k].cell) << header[k];
  EXPECT_EQ(rows[0].at("EOL"), "0");
}

TEST(Monstats2Lookups, ResurrectModeAndSkill) {
  RunTree tree;
  InProcessRun run(tree);
  const std::vector<std::string> header = {"ResurrectMode", "ResurrectSkill", "S8v"};
  tree.add_template("monstats2", table({header}));
  Bin bin(kSize);
  bin.record().u8(267, 2).u16(268, 1).u8(21 + 15, 1).u8(38 + 12 * 15, 1);
  bin.record().u8(267, 3).u16(268, 300);
  tree.add_bin("monstats2", bin.bytes());
  fill_modes({"DT", "NU", "WL"});
  fill_list(List::skills, {"Attack", "Raise Skeleton"});
  fill_list(List::compcode, {"lit", "med"});
  ASSERT_EQ(run.phase("monstats2", 1), 1);
  ASSERT_EQ(run.phase("monstats2", 5), 1);
  EXPECT_EQ(tree.output("monstats2"), table({header, {"WL", "Raise Skeleton", "med"}, {"", "", ""}}));
}
