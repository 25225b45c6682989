/*
 * Builds affix and quality item records byte by byte, converts them with the table modules and
 * compares the resulting text tables. A test puts a template and a record file of the same name
 * into a RunTree, runs the module and reads the output back. Reference columns become names in
 * phase 5, so the lists behind them have to be filled before it. The magic prefix, suffix and
 * automagic tests share one record, which shows how column types alone change the result. The last
 * test checks the layouts without converting anything.
 */
#include <gtest/gtest.h>

#include "tables/affix_layout.h"
#include "support/in_process.h"

using fixture::Bin;
using fixture::table;
using fixture::fill_list;
using fixture::fill_numbered_list;

namespace {

// Every column of the magic affix record, in the order of the record.
std::vector<std::string> magic_header() {
  std::vector<std::string> header = {"Name", "version"};
  for (int n = 1; n <= 3; ++n) {
    for (const char* part : {"code", "param", "min", "max"}) header.push_back("mod" + std::to_string(n) + part);
  }
  for (const char* name : {"spawnable", "transformcolor", "level", "group", "maxlevel", "rare", "levelreq",
                           "classspecific", "class", "classlevelreq"}) {
    header.push_back(name);
  }
  for (int n = 1; n <= 7; ++n) header.push_back("itype" + std::to_string(n));
  for (int n = 1; n <= 5; ++n) header.push_back("etype" + std::to_string(n));
  // The last two names are not in the layout: 42 columns stand here, and magic_affix_layout()
  // holds 40.
  for (const char* name : {"frequency", "divide", "multiply", "add", "transform", "*comment"}) header.push_back(name);
  return header;
}

// One affix that sets every field to a value of its own; bytes 85 and 90 are set too, so that
// the narrower automagic fields show that they read one byte and the wider one four.
Bin magic_affix() {
  Bin bin(144);
  bin.record().text(0, "Sharp").u16(34, 100);
  // Mod 1 at 36: code 1 gives pr1, and the parameter is -5 when read signed, 4294967291 when read
  // unsigned.
  bin.u32(36, 1).u32(40, 0xFFFFFFFBU).u32(44, 5).u32(48, 9);
  bin.u32(52, 0xFFFFFFFFU).u32(56, 2).u32(60, 3).u32(64, 4);
  // Mod 3 has the valid code 2 and zeros for the rest. The zeros must come out as empty cells.
  bin.u32(68, 2).u32(72, 0).u32(76, 0).u32(80, 0);
  // Values are low byte first, so bytes 84 and 85 read together give 1 + 256 = 257, and the 1 at
  // offset 90 turns a four-byte level into 12 + 65536 = 65548.
  bin.u8(84, 1).u8(85, 1).u16(86, 1).u16(88, 12).u16(90, 1).u32(92, 300).u32(96, 40);
  bin.u8(100, 1).u8(101, 9).u8(102, 0).u8(103, 6).u16(104, 20);
  // Item types 1 to 6 get the indexes 0 to 5. The list has four entries, so 4 and 5 are past its
  // end and must give empty cells, as 65535 does.
  for (uint32_t n = 1; n <= 7; ++n) bin.u16(104 + 2 * n, static_cast<uint16_t>(n == 7 ? 65535 : n - 1));
  for (uint32_t n = 1; n <= 5; ++n) bin.u16(118 + 2 * n, static_cast<uint16_t>(n == 5 ? 3 : 0));
  bin.u16(130, 8).u32(132, 1024).u32(136, 2).u32(140, 3);
  return bin;
}

// The position in a list is the index stored in the record, so changing the order here changes the
// expected names. Each list is short enough for some index to miss it or just long enough for the
// highest one used, such as class 6.
void fill_affix_lists() {
  fill_list(List::properties, {"pr0", "pr1", "pr2"});
  fill_list(List::colors, {"whit", "lblu"});
  fill_list(List::playerclass, {"ama", "sor", "nec", "pal", "bar", "dru", "ass"});
  fill_list(List::itemtypes, {"weap", "armo", "helm", "shie"});
}

// Adds the cells for "transform" and "*comment". The same tail goes into the template and the
// expected row, because columns outside the layout keep their template text.
std::vector<std::string> with_template_tail(std::vector<std::string> row) {
  row.push_back("mag");
  row.push_back("a note");
  return row;
}

// A magic affix table converted from magic_affix() with the affix lists filled: its output.
std::string converted_magic_affixes(std::string_view module, std::string_view table_name) {
  fixture::RunTree tree;
  fixture::InProcessRun run(tree, /*keep_lists=*/true);
  const auto header = magic_header();
  // The 40 layout cells are empty in the template, so any text found there afterwards comes from
  // the record.
  tree.add_template(table_name, table({header, with_template_tail(std::vector<std::string>(header.size() - 2))}));
  tree.add_bin(table_name, magic_affix().bytes());
  fill_affix_lists();
  EXPECT_EQ(run.phase(module, 1), 1);  // nothing to do before phase 5
  EXPECT_EQ(run.phase(module, 5), 1);
  return tree.output(table_name);
}

}  // namespace

// Signed mod values and a two-byte spawnable set this table apart: the parameter is -5 and
// spawnable is 257. The level stays 12 because the 1 at offset 90 lies outside its two bytes.
TEST(MagicPrefixTable, ResolvesModsColourClassAndItemTypes) {
  // mod2code 4294967295 is no property; itype7 65535 no item type; class 6 is the seventh.
  EXPECT_EQ(converted_magic_affixes("magicprefix", "MagicPrefix"),
            table({magic_header(),
                   with_template_tail({"Sharp", "100",  "pr1",  "-5",   "5",    "9",    "",     "2",    "3",  "4",
                                       "pr2",   "",     "",     "",     "257",  "lblu", "12",   "300",  "40", "1",
                                       "9",     "ama",  "ass",  "20",   "weap", "armo", "helm", "shie", "",   "",
                                       "",      "weap", "weap", "weap", "weap", "shie", "8",    "1024", "2",  "3"})}));
}

TEST(AutomagicTable, ReadsTheSameRecordWithItsOwnTypes) {
  // mod1param 0xFFFFFFFB is 4294967291 here; spawnable reads one byte, level four.
  EXPECT_EQ(converted_magic_affixes("automagic", "automagic"),
            table({magic_header(), with_template_tail({"Sharp", "100",  "pr1",  "4294967291", "5", "9",    "",    "2",
                                               "3",     "4",    "pr2",  "",           "",  "",     "1",   "lblu",
                                               "65548", "300",  "40",   "1",          "9", "ama",  "ass", "20",
                                               "weap",  "armo", "helm", "shie",       "",  "",     "",    "weap",
                                               "weap",  "weap", "weap", "shie",       "8", "1024", "2",   "3"})}));
}

TEST(MagicSuffixTable, TableNameAndAbsentLists) {
  fixture::RunTree tree;
  fixture::InProcessRun run(tree, /*keep_lists=*/true);
  // The template has a header and no rows, yet the output has one row, since the rows follow the
  // records.
  tree.add_template("MagicSuffix", table({{"Name", "mod1code", "transformcolor", "class", "itype1"}}));
  tree.add_bin("MagicSuffix", magic_affix().bytes());
  ASSERT_EQ(run.phase("magicsuffix", 5), 1);
  // No provider has run: every looked-up cell is empty.
  EXPECT_EQ(tree.output("MagicSuffix"),
            table({{"Name", "mod1code", "transformcolor", "class", "itype1"}, {"Sharp", "", "", "", ""}}));
}

// The item type columns hold plain numbers after phase 1 and names after phase 5. "divide" and
// "add" are no part of this record and keep the template's 5 and 6 throughout.
TEST(RarePrefixTable, ItemTypesInPhaseFiveOnly) {
  fixture::RunTree tree;
  fixture::InProcessRun run(tree, /*keep_lists=*/true);
  const std::vector<std::string> header = {"name",   "version", "itype1", "itype3", "itype7",
                                           "etype1", "etype4",  "divide", "add"};
  tree.add_template("RarePrefix", table({header, {"", "", "", "", "", "", "", "5", "6"}}));
  Bin bin(72);
  // Item type n lies at 14 + 2n and excluded type n at 28 + 2n, so itype7 is at 28 and etype4 at
  // 36.
  bin.record().u16(14, 1).u16(16, 2).u16(20, 65535).u16(28, 1).u16(30, 3).u16(36, 0).text(38, "Beast");
  bin.text(0, "junk").text(70, "zz");  // bytes outside every column
  tree.add_bin("RarePrefix", bin.bytes());
  fill_list(List::itemtypes, {"weap", "armo", "helm", "shie"});
  ASSERT_EQ(run.phase("rareprefix", 1), 1);
  // As a number, the 0 of etype4 is an empty cell while 65535 is printed. Phase 5 turns this
  // round: 0 finds "weap" and 65535 finds nothing.
  EXPECT_EQ(tree.output("RarePrefix"), table({header, {"Beast", "1", "2", "65535", "1", "3", "", "5", "6"}}));
  ASSERT_EQ(run.phase("rareprefix", 5), 1);
  // itype3 65535 resolves to nothing; etype4 0 is the first item type.
  EXPECT_EQ(tree.output("RarePrefix"),
            table({header, {"Beast", "1", "helm", "", "armo", "shie", "weap", "5", "6"}}));
}

TEST(RareSuffixTable, UsesItsOwnFile) {
  fixture::RunTree tree;
  fixture::InProcessRun run(tree, /*keep_lists=*/true);
  tree.add_template("RareSuffix", table({{"name", "etype2"}}));
  // Offset 32 is etype2 (28 + 2 * 2), and its value 1 picks the second item type.
  tree.add_bin("RareSuffix", Bin(72).record().text(38, "bite").u16(32, 1).bytes());
  fill_list(List::itemtypes, {"weap", "armo"});
  ASSERT_EQ(run.phase("raresuffix", 5), 1);
  EXPECT_EQ(tree.output("RareSuffix"), table({{"name", "etype2"}, {"bite", "armo"}}));
}

// A mod code is a number after phase 1 and a property name after phase 5. Code 3 is one past the
// three properties, so its cell goes from "3" to empty.
TEST(QualityItemsTable, ModsResolveInPhaseFive) {
  fixture::RunTree tree;
  fixture::InProcessRun run(tree, /*keep_lists=*/true);
  const std::vector<std::string> header = {"armor",   "belt",     "nummods", "mod1code", "mod1param", "mod1min",
                                           "mod1max", "mod2code", "mod2max", "effect1",  "effect2",   "level"};
  tree.add_template("qualityitems", table({header, {"", "", "", "", "", "", "", "", "", "", "", "2"}}));
  Bin bin(112);
  bin.record().u8(0, 1).u8(9, 1).u8(10, 2).u32(12, 1).u32(16, 0).u32(20, 15).u32(24, 25).u32(28, 3).u32(40, 7);
  // The 9 at offset 11 and the 99 at 108 belong to no column tested here and must not show up in
  // the output.
  bin.text(44, "Sturdy").text(76, "Heavy").u8(11, 9).u32(108, 99);
  tree.add_bin("qualityitems", bin.bytes());
  fill_list(List::properties, {"pr0", "pr1", "pr2"});
  ASSERT_EQ(run.phase("qualityitems", 1), 1);
  EXPECT_EQ(tree.output("qualityitems"),
            table({header, {"1", "1", "2", "1", "", "15", "25", "3", "7", "Sturdy", "Heavy", "2"}}));
  ASSERT_EQ(run.phase("qualityitems", 5), 1);
  EXPECT_EQ(tree.output("qualityitems"),
            table({header, {"1", "1", "2", "pr1", "", "15", "25", "", "7", "Sturdy", "Heavy", "2"}}));
}

// The "li" counter is run-wide, so this runs the program itself for a fresh count.
TEST(LowQualityItemsTable, NamelessRecordsGetTheirRowPosition) {
  fixture::RunTree tree;
  // Two template rows against five records: the output must still have five rows.
  tree.add_template("lowqualityitems", table({{"Name"}, {"x"}, {"y"}}));
  Bin bin(34);
  bin.record().text(0, "Crude");
  bin.record().text(0, "Cracked");
  // An empty name is replaced by "li" and the position among all records, named ones included, so
  // the blanks at positions 2 and 4 become li2 and li4.
  bin.record();
  bin.record().text(0, "0123456789012345678901234567890123");  // fills all 34 bytes
  bin.record();
  tree.add_bin("lowqualityitems", bin.bytes());
  const auto result = fixture::run_tree(tree, {"-file", "lowqualityitems"});
  EXPECT_EQ(result.exit_status, 0) << result.console;
  EXPECT_EQ(tree.output("lowqualityitems"),
            table({{"Name"}, {"Crude"}, {"Cracked"}, {"li2"}, {"0123456789012345678901234567890123"}, {"li4"}}));
}

// Pins column counts, offsets and types, so that a change to a shared layout shows up here by
// name. The rare layout's 13 columns are name, version, seven item types and four excluded types.
TEST(AutomagicTable, SharedLayoutsHoldTheirColumns) {
  const struct {
    const Layout& layout;
    size_t columns;
  } layouts[] = {{magic_affix_layout(AffixTypes::magic), 40},
                 {magic_affix_layout(AffixTypes::automagic), 40},
                 {rare_affix_layout(), 13}};
  for (const auto& entry : layouts) EXPECT_EQ(entry.layout.size(), entry.columns);
  const Layout& automagic = magic_affix_layout(AffixTypes::automagic);
  const Layout& magic = magic_affix_layout(AffixTypes::magic);
  // find() is dereferenced at once, so the column has to exist. Mod n starts at 36 + 16 * (n - 1),
  // which puts mod 3 at 68 and its max, 12 bytes further on, at 80.
  EXPECT_EQ(magic.find("mod3max")->offset, 80U);
  EXPECT_EQ(magic.find("itype7")->offset, 118U);
  EXPECT_EQ(magic.find("etype5")->offset, 128U);
  EXPECT_EQ(magic.find("level")->width, 2);
  EXPECT_EQ(automagic.find("level")->width, 4);
  EXPECT_EQ(automagic.find("spawnable")->type, FT_UINT8);
  EXPECT_EQ(automagic.find("mod1min")->type, FT_UINT32);
  EXPECT_EQ(magic.find("mod1min")->type, FT_INT32);
  EXPECT_EQ(rare_affix_layout().find("etype4")->offset, 36U);
}
