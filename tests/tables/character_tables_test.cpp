// The character tables: charstats (paired with template rows by class), chartemplate, belts,
// inventory and the name/token tables.
#include <gtest/gtest.h>

#include "lookups/code_list.h"
#include "support/in_process.h"

using fixture::Bin;
using fixture::contains;
using fixture::InProcessRun;
using fixture::RunTree;
using fixture::table;
namespace fs = std::filesystem;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// A bodylocs table whose list holds "head", "neck", "tors" (three entries).
void add_bodylocs(const RunTree& tree) {
  // The list position is the stored index, so 0 is "head", 2 is "tors" and 3 is the first index
  // past the end.
  tree.add_template("bodylocs", table({{"Body Location", "Code"}, {"Head", ""}, {"Neck", ""}, {"Torso", ""}}));
  Bin bin(4);
  for (const char* code : {"head", "neck", "tors"}) bin.record().text(0, code);
  tree.add_bin("bodylocs", bin.bytes());
}

// These tables have no header row, so the first line is key 0. An index below 10000 counts into
// the first table, 10001 finds PatchKey1 and 20000 finds ExpKey0.
void add_string_tables(const RunTree& tree) {
  tree.add_template("string", "ModStr0\t\r\nStrSkills\tSkills\r\nDescBlank\t\r\ndummy\t\r\n");
  tree.add_template("patchstring", "PatchKey0\t\r\nPatchKey1\t\r\n");
  tree.add_template("expansionstring", "ExpKey0\t\r\n");
}

// The record is added to the bin passed by reference, and callers ignore the returned value. The
// class name takes bytes 32 to 47, directly before the strength.
Bin charstats_record(Bin& bin, std::string_view class_name, uint8_t strength) {
  return bin.record().text(32, class_name).u8(48, strength);
}

}  // namespace

// Template rows in another order than the records, a class no row names, and an Expansion row
// after the fifth class row.
TEST(CharstatsTable, RecordsTakeTheirOwnClassRow) {
  RunTree tree;
  add_bodylocs(tree);
  add_string_tables(tree);
  // The "Comment" and "#walk" cells tell the rows apart: they must follow the class name, not the
  // row position. Paladin is first here but fourth among the records, and still has to keep "holy"
  // and "w3".
  tree.add_template("charstats", table({{"class", "str", "Comment", "#walk"},
                                        {"Paladin", "", "holy", "w3"},
                                        {"Amazon", "", "bow", "w1"},
                                        {"Necromancer", "", "dead", "w2"},
                                        {"Sorceress", "", "fire", "w4"},
                                        {"Barbarian", "", "axe", "w5"},
                                        {"Expansion", "", "", ""},
                                        {"Druid", "", "wild", "w6"}}));
  Bin bin(196);
  charstats_record(bin, "Amazon", 20);
  charstats_record(bin, "Sorceress", 10);
  charstats_record(bin, "Necromancer", 15);
  charstats_record(bin, "Paladin", 25);
  charstats_record(bin, "Barbarian", 30);
  charstats_record(bin, "Druid", 15);
  // No template row has this class, so the row is written with its record values and empty copied
  // cells.
  charstats_record(bin, "Monk", 12);
  tree.add_bin("charstats", bin.bytes());
  InProcessRun run(tree);
  const int result = run.phases("charstats");
  const std::string log = run.log();
  ASSERT_EQ(result, 1);
  // Rows come in record order, with the Expansion row put in after the fifth. It has no record,
  // which is why the log counts 7 while the table has 8 rows below the header.
  EXPECT_EQ(tree.output("charstats"), table({{"class", "str", "Comment", "#walk"},
                                             {"Amazon", "20", "bow", "w1"},
                                             {"Sorceress", "10", "fire", "w4"},
                                             {"Necromancer", "15", "dead", "w2"},
                                             {"Paladin", "25", "holy", "w3"},
                                             {"Barbarian", "30", "axe", "w5"},
                                             {"Expansion", "", "", ""},
                                             {"Druid", "15", "wild", "w6"},
                                             {"Monk", "12", "", ""}}));
  EXPECT_TRUE(contains(log, "Not Used Field: Comment\r\n"));
  EXPECT_TRUE(contains(log, "Not Used Field: #walk\r\n"));
  EXPECT_TRUE(contains(log, "success 7!\r\n"));
}

// A class name that fills all 16 bytes is the key as it stands, nothing after it.
TEST(CharstatsTable, FullWidthClassName) {
  RunTree tree;
  add_bodylocs(tree);
  add_string_tables(tree);
  const std::string name(16, 'C');
  // The matching row is second, so "full" can only come from a match by name. If the "Z" after the
  // field were read as part of the key, no row would match and the comment would be empty. "Other"
  // has no record and gets no row.
  tree.add_template("charstats", table({{"class", "Comment"}, {"Other", "o"}, {name, "full"}}));
  Bin bin(196);
  bin.record().text(32, name).u8(48, 'Z');  // the byte after the class field is not part of it
  tree.add_bin("charstats", bin.bytes());
  InProcessRun run(tree);
  ASSERT_EQ(run.phases("charstats"), 1);
  EXPECT_EQ(tree.output("charstats"), table({{"class", "Comment"}, {name, "full"}}));
}

TEST(CharstatsTable, ReferencesResolveThroughListsAndStrings) {
  RunTree tree;
  add_bodylocs(tree);
  add_string_tables(tree);
  const std::vector<std::string> header = {"class",        "item1",        "item1loc",     "item1count",
                                           "item3loc",     "item10loc",    "StrAllSkills", "StrSkillTab1",
                                           "StrSkillTab2", "StrSkillTab3", "StrClassOnly", "StartSkill",
                                           "Skill 1",      "Skill 10",     "ToHitFactor",  "baseWClass"};
  tree.add_template("charstats", table({header, std::vector<std::string>(header.size(), "t")}));
  Bin bin(196);
  // The starting items are 8 bytes apart from offset 92, each with a code, a location at +4 and a
  // count at +5. Item 3 has its location at 96 + 16 and item 10 at 96 + 72.
  bin.record().text(32, "Amazon").text(92, "jav").u8(96, 2).u8(97, 3).u8(96 + 16, 3).u8(96 + 72, 0);
  // One string index for each table, then index 3 for "dummy" and 65535, which finds no key and
  // leaves StrClassOnly empty.
  bin.u16(82, 1).u16(84, 10001).u16(86, 20000).u16(88, 3).u16(90, 65535);
  // ToHitFactor is signed, so it must print as -30. The skills start at 174 with two bytes each,
  // which puts Skill 10 at 192.
  bin.u16(172, 0).u16(174, 1).u16(192, 2).i32(60, -30).text(76, "1hs");
  tree.add_bin("charstats", bin.bytes());
  InProcessRun run(tree);
  ASSERT_EQ(run.phases("charstats"), 1);
  // item3loc holds 3, the bodylocs count: empty. The skills list is another table's and absent
  // here, so the skill columns are empty. StrSkillTab3 names "dummy", which is not excluded.
  EXPECT_EQ(tree.output("charstats"),
            table({header,
                   {"Amazon", "jav", "tors", "3", "", "head", "StrSkills", "PatchKey1", "ExpKey0", "dummy", "",
                    "", "", "", "-30", "1hs"}}));
}

// The DescBlank marker of a string lookup reaches the console, not output.txt.
TEST(CharstatsTable, DescBlankMarkerOnTheConsoleOnly) {
  RunTree tree;
  add_bodylocs(tree);
  add_string_tables(tree);
  tree.add_template("charstats", table({{"class", "StrClassOnly"}, {"Amazon", ""}}));
  // Index 2 is the third line of the string table, "DescBlank". The cell still gets that key; the
  // marker with the same number is extra console output.
  tree.add_bin("charstats", Bin(196).record().text(32, "Amazon").u16(90, 2).bytes());
  // Runs the program itself, because the test has to compare its console text with the output.txt
  // it leaves behind.
  const auto run = fixture::run_tree(tree, {"-file", "charstats"});
  EXPECT_TRUE(contains(run.console, "\r\n======2======\r\n")) << run.console;
  EXPECT_FALSE(contains(fixture::read_file(tree.root / "output.txt"), "======"));
  EXPECT_EQ(tree.output("charstats"), table({{"class", "StrClassOnly"}, {"Amazon", "DescBlank"}}));
  // Only charstats is asked for, yet the three string tables it depends on must be written as
  // well.
  for (const char* name : {"string", "patchstring", "expansionstring"}) {
    EXPECT_TRUE(fs::exists(tree.output_dir / (std::string(name) + ".txt"))) << name;
  }
}

TEST(ChartemplateTable, ClassCodeAndTemplateNames) {
  RunTree tree;
  tree.add_template("playerclass", table({{"Player Class", "Code"}, {"Amazon", ""}, {"Sorceress", ""}}));
  Bin classes(4);
  classes.record().text(0, "ama").record().text(0, "sor");
  tree.add_bin("playerclass", classes.bytes());
  const std::vector<std::string> header = {"Template", "Name", "Class", "Level", "OtherRate", "Skill9",
                                           "SkillLevel9", "item15", "item15loc", "item15count", "tot"};
  // The first row has a name of its own and keeps it. The other two are blank and get "ct" with
  // their row position, counted from 0, hence ct1 and ct2.
  tree.add_template("chartemplate", table({header,
                                           {"Starter", "", "", "", "", "", "", "", "", "", "99"},
                                           {"", "", "", "", "", "", "", "", "", "", ""},
                                           {"", "", "", "", "", "", "", "", "", "", ""}}));
  Bin bin(240);
  // Byte 30 is the class index: 0 gives "ama", and 255 in the third record is past the two classes
  // and gives an empty cell.
  bin.record().text(0, "Quick Amazon").u8(30, 0).u8(31, 30).u16(42, 500).u32(80, 77).u32(116, 20);
  // Item 15 takes the last 8 bytes of the record. Its location stays the number 4 here, unlike in
  // charstats, where it becomes a body location code.
  bin.text(232, "hp1").u8(236, 4).u8(237, 2);
  // The name fills its 30 bytes with no terminator, and the class byte follows at once. Reading
  // too far would add to the name.
  bin.record().text(0, std::string(30, 'S')).u8(30, 1);
  bin.record().u8(30, 255);
  tree.add_bin("chartemplate", bin.bytes());
  InProcessRun run(tree);
  const int result = run.phases("chartemplate");
  const std::string log = run.log();
  ASSERT_EQ(result, 1);
  EXPECT_EQ(tree.output("chartemplate"),
            table({header,
                   {"Starter", "Quick Amazon", "ama", "30", "500", "77", "20", "hp1", "4", "2", "99"},
                   {"ct1", std::string(30, 'S'), "sor", "", "", "", "", "", "", "", ""},
                   {"ct2", "", "", "", "", "", "", "", "", "", ""}}));
  EXPECT_TRUE(contains(log, "Not Used Field: tot\r\n"));
}

TEST(BeltsTable, RowsAreNumberedAndBoxesLaidOut) {
  RunTree tree;
  tree.add_template("belts", table({{"name", "numboxes", "box1left", "box1bottom", "box16bottom", "boxwidth",
                                     "*EOL"},
                                    {"sash", "", "", "", "", "29", ""},
                                    {"belt", "", "", "", "", "29", ""}}));
  Bin bin(264);
  // The 99 in the first field must not appear, as the name column is numbered bl0, bl1 by row.
  // Boxes are 16 bytes each from offset 8 with the bottom edge last, so box 16 starts at 248 and
  // its bottom is at 260.
  bin.record().u32(0, 99).u32(4, 12).u32(8, 178).u32(20, 445).u32(260, 300);
  bin.record().u32(4, 16);
  tree.add_bin("belts", bin.bytes());
  InProcessRun run(tree);
  const int result = run.phases("belts");
  const std::string log = run.log();
  ASSERT_EQ(result, 1);
  EXPECT_EQ(tree.output("belts"),
            table({{"name", "numboxes", "box1left", "box1bottom", "box16bottom", "boxwidth", "*EOL"},
                   {"bl0", "12", "178", "445", "300", "29", "0"},
                   {"bl1", "16", "", "", "", "29", "0"}}));
  EXPECT_TRUE(contains(log, "Not Used Field: boxwidth\r\n"));
  EXPECT_FALSE(contains(log, "Unknown Field"));
}

// Every column name of the layout: no header warnings, and a few offsets.
TEST(InventoryTable, ColumnsRowNamesAndSignedSizes) {
  // The order of these prefixes is the order of the 20-byte blocks in the record: four edges of
  // four bytes, then two one-byte sizes.
  const std::string prefixes[] = {"inv", "grid", "rArm", "torso", "lArm", "head",
                                  "neck", "rHand", "lHand", "belt", "feet", "gloves"};
  std::vector<std::string> header = {"class"};
  for (const std::string& prefix : prefixes) {
    for (const char* part : {"Left", "Right", "Top", "Bottom"}) header.push_back(prefix + part);
    // The first two blocks have their own names for the two sizes; the others add Width and Height
    // to the prefix.
    if (prefix == "inv") {
      header.insert(header.end(), {"gridX", "gridY"});
    } else if (prefix == "grid") {
      header.insert(header.end(), {"gridBoxWidth", "gridBoxHeight"});
    } else {
      header.insert(header.end(), {prefix + "Width", prefix + "Height"});
    }
  }
  // One class column and 12 blocks of 6 columns. The fixed cell numbers used further down depend
  // on this count.
  ASSERT_EQ(header.size(), 73U);
  RunTree tree;
  tree.add_template("inventory", table({header, std::vector<std::string>(header.size(), "x")}));
  Bin bin(240);
  // Blocks start at multiples of 20: the grid sizes are at 36, rArmLeft is at 40 and the gloves
  // sizes are at 236. The sizes are signed bytes, so 0xFF gives -1 and 0x7F gives 127.
  bin.record().i32(0, 0).i32(4, -5).u8(16, 0xFF).u8(17, 4).u8(36, 29).i32(40, 7).u8(236, 0xFF).u8(237, 0x7F);
  bin.record();
  tree.add_bin("inventory", bin.bytes());
  InProcessRun run(tree);
  const int result = run.phases("inventory");
  const std::string log = run.log();
  ASSERT_EQ(result, 1);
  std::vector<std::string> first(header.size());
  // Block n starts at cell 1 + 6n. The gloves block is n = 11, so it starts at 67 and has its
  // sizes at 71 and 72.
  first[0] = "iv0";
  first[2] = "-5";         // invRight
  first[5] = "-1";         // gridX holds 0xFF
  first[6] = "4";          // gridY
  first[11] = "29";        // gridBoxWidth
  first[13] = "7";         // rArmLeft
  first[71] = "-1";        // glovesWidth
  first[72] = "127";       // glovesHeight
  std::vector<std::string> second(header.size());
  second[0] = "iv1";
  EXPECT_EQ(tree.output("inventory"), table({header, first, second}));
  // The word "Field" is part of both the unknown and the not used warning, so this rules out
  // either one.
  EXPECT_FALSE(contains(log, "Field"));
}

// The three modules share one record form: 32 bytes of name, then 20 bytes of token.
TEST(ArmtypeCompositPlrtypeTables, NameAndTokenOthersCopiedAndUnknown) {
  for (const char* module : {"armtype", "composit", "plrtype"}) {
    SCOPED_TRACE(module);
    RunTree tree;
    tree.add_template(module, table({{"Name", "Token", "*comment"}, {"", "", "first"}, {"", "", "second"}}));
    Bin bin(52);
    bin.record().text(0, "Light Plate").text(32, "lit");
    // Both texts fill their fields with no terminator, so a name read past byte 31 would run into
    // the token.
    bin.record().text(0, std::string(32, 'n')).text(32, std::string(20, 't'));
    tree.add_bin(module, bin.bytes());
    InProcessRun run(tree);
    const int result = run.phases(module);
    const std::string log = run.log();
    ASSERT_EQ(result, 1);
    EXPECT_EQ(tree.output(module), table({{"Name", "Token", "*comment"},
                                          {"Light Plate", "lit", "first"},
                                          {std::string(32, 'n'), std::string(20, 't'), "second"}}));
    // "*comment" is logged as unknown, yet its template text is still copied to the output.
    EXPECT_TRUE(contains(log, "Unknown Field: *comment\r\n"));
  }
}
