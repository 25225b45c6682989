// The small key tables: what each writes and exactly which entries its code list holds.
#include <gtest/gtest.h>

#include <optional>

#include "lookups/code_list.h"
#include "lookups/key_table.h"
#include "support/in_process.h"

using fixture::Bin;
using fixture::contains;
using fixture::InProcessRun;
using fixture::RunTree;
using fixture::table;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The entries 0 .. count - 1 of a list.
std::vector<std::string> entries(List list) {
  std::vector<std::string> texts;
  const CodeList& codes = code_list(list);
  for (uint32_t i = 0; i < codes.count(); ++i) texts.emplace_back(codes.at(i).value_or("<none>"));
  return texts;
}

// Builds a bin of four-byte records, one per code in the order given, each text starting at offset
// 0. A code of four characters such as "cdef" fills its record completely, so nothing marks its
// end.
Bin four_byte_codes(std::initializer_list<std::string_view> codes) {
  Bin bin(4);
  for (std::string_view code : codes) bin.record().text(0, code);
  return bin;
}

// What sets one table apart from the others that share the four-byte record. trimmed says whether
// list entries lose their trailing spaces ("ab  " listed as "ab"). template_first says whether a
// name already in the template's text column survives in the output. eol adds an "*EOL" column,
// for which the test expects "0" in each row.
struct FourByteCase {
  std::string_view module;
  std::string_view file;
  List list;
  std::string code_column;
  std::string text_column;  // empty: the code column collects
  bool trimmed;
  bool template_first;
  bool eol;
};

// Module and file name are separate because they can differ in case, as for misscalc and its file
// MissCalc. The two rows with an empty text_column describe tables whose list is filled from the
// code column itself.
const FourByteCase kFourByteCases[] = {
    {"bodylocs", "bodylocs", List::bodylocs, "Code", "Body Location", true, true, true},
    {"colors", "colors", List::colors, "Code", "Transform Color", true, false, false},
    {"compcode", "compcode", List::compcode, "code", "component", false, false, false},
    {"elemtypes", "elemtypes", List::elemtypes, "Code", "Elemental Type", true, false, true},
    {"hiredesc", "hiredesc", List::hiredesc, "Code", "Hireling Description", true, false, true},
    {"hitclass", "hitclass", List::hitclass, "Code", "Hit Class", true, false, true},
    {"playerclass", "playerclass", List::playerclass, "Code", "Player Class", true, true, false},
    {"storepage", "storepage", List::storepage, "Code", "Store Page", false, true, false},
    {"misscalc", "MissCalc", List::misscalc, "code", "", true, false, false},
    {"skillcalc", "skillcalc", List::skillcalc, "code", "", true, false, false},
};

}  // namespace

// Three records: a code with trailing spaces, a code that fills all four bytes and a short one;
// the first template row names its row, the others leave the text column empty.
TEST(FourByteKeyTables, CellsAndListsOfEveryTable) {
  // The same three records go through each table, so the expected differences come from the flags
  // of the case alone. SCOPED_TRACE names the module in a failure, since the assertions are shared
  // by all cases.
  for (const FourByteCase& test : kFourByteCases) {
    SCOPED_TRACE(std::string(test.module));
    RunTree tree;
    std::vector<std::string> header = {test.code_column};
    const bool collects_on_text = !test.text_column.empty();
    // A table that collects on its code column gets "*desc" as second column instead. Its cells
    // should come through unchanged, and the log should report the column as not used.
    header.push_back(collects_on_text ? test.text_column : "*desc");
    if (test.eol) header.push_back("*EOL");
    Rows rows = {header, std::vector<std::string>(header.size()), std::vector<std::string>(header.size()),
                 std::vector<std::string>(header.size())};
    // A leftover code in the template must give way to the one in the bin: the expected first cell
    // is "ab", not "old".
    rows[1][0] = "old";
    rows[1][1] = "Named Row";
    rows[2][1] = "";
    rows[3][1] = "";
    tree.add_template(test.file, table(rows));
    tree.add_bin(test.file, four_byte_codes({"ab  ", "cdef", "g"}).bytes());

    InProcessRun run(tree);
    const int result = run.phases(test.module);
    // The log is read before the first assertion, so that a failed phase can print it.
    const std::string log = run.log();
    ASSERT_EQ(result, 1) << log;

    Rows expected = {header};
    const std::string raw[] = {"ab  ", "cdef", "g"};
    const std::string trimmed[] = {"ab", "cdef", "g"};
    // Expected row r comes from record r and template row r + 1, as rows[0] is the header. The
    // code cell is trimmed in every table, while a text cell filled from the bin keeps the spaces:
    // record 0 gives "ab" beside "ab  ", or beside "Named Row" where the template's name comes
    // first.
    for (int r = 0; r < 3; ++r) {
      std::vector<std::string> row = {trimmed[r]};
      if (collects_on_text) {
        row.push_back(test.template_first && r == 0 ? "Named Row" : raw[r]);
      } else {
        row.push_back(rows[r + 1][1]);
      }
      if (test.eol) row.push_back("0");
      expected.push_back(row);
    }
    EXPECT_EQ(tree.output(test.file), table(expected));
    // The list has its own trimming rule, apart from the cells: storepage and compcode show "ab"
    // in the code column but keep "ab  " as the entry.
    const std::vector<std::string> listed = test.trimmed ? std::vector<std::string>{"ab", "cdef", "g"}
                                                         : std::vector<std::string>{"ab  ", "cdef", "g"};
    EXPECT_EQ(entries(test.list), listed);
    EXPECT_FALSE(code_list(test.list).at(3).has_value());  // an index at the count gives nothing
    EXPECT_FALSE(contains(log, "Unknown Field"));
    if (!collects_on_text) {
      EXPECT_TRUE(contains(log, "Not Used Field: *desc\r\n"));
    }
  }
}

// Entries are collected while the text column is handled, here "Transform Color". With only "Code"
// in the header the cells are still written, but the list counts no entry, and code_text then
// gives an empty text for index 0.
TEST(FourByteKeyTables, ListStaysEmptyWithoutItsCollectingColumn) {
  RunTree tree;
  tree.add_template("colors", table({{"Code"}, {""}, {""}}));
  tree.add_bin("colors", four_byte_codes({"red", "blue"}).bytes());
  InProcessRun run(tree);
  ASSERT_EQ(run.phases("colors"), 1);
  EXPECT_EQ(tree.output("colors"), table({{"Code"}, {"red"}, {"blue"}}));
  EXPECT_EQ(code_list(List::colors).count(), 0U);
  EXPECT_EQ(code_text(List::colors, 0), "");
}

// The "Expansion" row takes no record, so three records serve four template rows and "dru" lands
// beside "Druid". The unnamed row shows its code "sor" in both columns. The list gets the codes,
// never the names, and has no entry for the "Expansion" row.
TEST(FourByteKeyTables, PlayerClassListHoldsCodesNotTemplateNames) {
  RunTree tree;
  tree.add_template("playerclass", table({{"Player Class", "Code"}, {"Amazon", ""}, {"", ""}, {"Expansion", ""},
                                          {"Druid", ""}}));
  tree.add_bin("playerclass", four_byte_codes({"ama", "sor", "dru"}).bytes());
  InProcessRun run(tree);
  ASSERT_EQ(run.phases("playerclass"), 1);
  EXPECT_EQ(tree.output("playerclass"), table({{"Player Class", "Code"}, {"Amazon", "ama"}, {"sor", "sor"},
                                               {"Expansion", ""}, {"Druid", "dru"}}));
  EXPECT_EQ(entries(List::playerclass), (std::vector<std::string>{"ama", "sor", "dru"}));
}

// A header that holds the collecting column twice calls the collector twice per record: the
// block (one entry per record) is filled and nothing is written past it.
TEST(FourByteKeyTables, CollectorCalledMoreOftenThanTheBlockHasEntries) {
  RunTree tree;
  tree.add_template("hitclass", table({{"Code", "Hit Class", "Hit Class"}, {"", "", ""}, {"", "", ""}}));
  tree.add_bin("hitclass", four_byte_codes({"1hs", "2hs"}).bytes());
  InProcessRun run(tree);
  ASSERT_EQ(run.phases("hitclass"), 1);
  const CodeList& list = code_list(List::hitclass);
  EXPECT_EQ(list.capacity(), 2U);
  // The two calls for the first record use up both entries of the block, which is why "1hs" stands
  // there twice. The calls for "2hs" then find no room, and the indexes 2 and 3 give nothing.
  EXPECT_EQ(list.at(0), std::optional<std::string_view>("1hs"));
  EXPECT_EQ(list.at(1), std::optional<std::string_view>("1hs"));
  EXPECT_FALSE(list.at(2).has_value());
  EXPECT_FALSE(list.at(3).has_value());
}

// Zero is an ordinary value for this key and must not turn into an empty cell. The other records
// cover a small number and 65535, the largest a 16-bit field can hold, and the list keeps the
// record order.
TEST(EventsTable, ValueZeroIsEv0) {
  RunTree tree;
  tree.add_template("events", table({{"event", "*desc"}, {"", "hit"}, {"", "kill"}, {"", "death"}}));
  Bin bin(2);
  bin.record().u16(0, 0).record().u16(0, 7).record().u16(0, 65535);
  tree.add_bin("events", bin.bytes());
  InProcessRun run(tree);
  const int result = run.phases("events");
  const std::string log = run.log();
  ASSERT_EQ(result, 1);
  EXPECT_EQ(tree.output("events"),
            table({{"event", "*desc"}, {"ev0", "hit"}, {"ev7", "kill"}, {"ev65535", "death"}}));
  EXPECT_EQ(entries(List::events), (std::vector<std::string>{"ev0", "ev7", "ev65535"}));
  EXPECT_TRUE(contains(log, "Not Used Field: *desc\r\n"));
}

// The stored numbers 2, 0, 1 decide both the key and the place in the list, so the rows read me2,
// me0, me1 while the entries come out as me0, me1, me2. A stored 0 leaves the "Id" cell empty, yet
// its key is still written as "me0".
TEST(MonplaceTable, EntriesArePlacedAtTheStoredId) {
  RunTree tree;
  tree.add_template("monplace", table({{"code", "Id"}, {"x", ""}, {"y", ""}, {"z", ""}}));
  Bin bin(2);
  bin.record().u16(0, 2).record().u16(0, 0).record().u16(0, 1);
  tree.add_bin("monplace", bin.bytes());
  InProcessRun run(tree);
  ASSERT_EQ(run.phases("monplace"), 1);
  EXPECT_EQ(tree.output("monplace"), table({{"code", "Id"}, {"me2", "2"}, {"me0", ""}, {"me1", "1"}}));
  EXPECT_EQ(entries(List::monplace), (std::vector<std::string>{"me0", "me1", "me2"}));
}

// A stored index the block has no room for is skipped; the other entries are placed as usual.
TEST(MonplaceTable, StoredIdBeyondTheBlockIsSkipped) {
  RunTree tree;
  tree.add_template("monplace", table({{"code"}, {""}, {""}, {""}}));
  Bin bin(2);
  // Three records give a block of three entries, with valid indexes 0 to 2. 60000 lies far outside
  // and 3 is the first index past the end, which catches a bound that is off by one.
  bin.record().u16(0, 0).record().u16(0, 60000).record().u16(0, 3);
  tree.add_bin("monplace", bin.bytes());
  InProcessRun run(tree);
  ASSERT_EQ(run.phases("monplace"), 1);
  EXPECT_EQ(tree.output("monplace"), table({{"code"}, {"me0"}, {"me60000"}, {"me3"}}));
  const CodeList& list = code_list(List::monplace);
  EXPECT_EQ(list.count(), 3U);
  EXPECT_EQ(list.capacity(), 3U);
  EXPECT_EQ(list.at(0), std::optional<std::string_view>("me0"));
  // Entries 1 and 2 were never placed, but they lie below the count of 3 and so read as empty
  // texts. Only index 3, at the count, gives no value at all.
  EXPECT_EQ(list.at(1), std::optional<std::string_view>(""));
  EXPECT_EQ(list.at(2), std::optional<std::string_view>(""));
  EXPECT_FALSE(list.at(3).has_value());
}

// The stored index makes the key and the list place, as records 1 and 0 show: rows ma1, ma0 but
// entries ma0, ma1. Cells of columns the module does not fill pass through from the template.
TEST(MonaiTable, KeyIsTheIndexAndNoHeaderWarnings) {
  RunTree tree;
  tree.add_template("monai", table({{"AI", "Index", "*desc", "whatever"}, {"", "", "a", "b"}, {"", "", "c", "d"}}));
  Bin bin(2);
  bin.record().u16(0, 1).record().u16(0, 0);
  tree.add_bin("monai", bin.bytes());
  InProcessRun run(tree);
  const int result = run.phases("monai");
  const std::string log = run.log();
  ASSERT_EQ(result, 1);
  EXPECT_EQ(tree.output("monai"), table({{"AI", "Index", "*desc", "whatever"}, {"ma1", "1", "a", "b"},
                                         {"ma0", "", "c", "d"}}));
  EXPECT_EQ(entries(List::monai), (std::vector<std::string>{"ma0", "ma1"}));
  // The bare word covers both the "Unknown Field" and the "Not Used Field" message, so neither
  // "*desc" nor "whatever" may be reported.
  EXPECT_FALSE(contains(log, "Field"));
}

// Two numbers are in play here. The "Sound" cell is numbered by record position and replaces the
// template's name, while the list place is the stored index. Record 0 stores 2, so its cell is
// "so0" and that key lands in entry 2; records 1 and 2 store 0 and 1 and fill the entries 0 and 1.
TEST(SoundsTable, CellUsesThePositionEntryTheIndex) {
  RunTree tree;
  tree.add_template("sounds", table({{"Sound", "Index", "FileName", "Volume", "Extra"},
                                     {"cursor_pickup", "", "a.wav", "90", "e"},
                                     {"cursor_drop", "", "b.wav", "80", "f"},
                                     {"door_open", "", "c.wav", "70", "g"}}));
  // SoundEnviron has no bin here: the sounds module is expected to hand its template on to the
  // output unchanged.
  const std::string environ = table({{"Handle", "Index"}, {"Cave", "0"}});
  tree.add_template("SoundEnviron", environ);
  Bin bin(2);
  bin.record().u16(0, 2).record().u16(0, 0).record().u16(0, 1);
  tree.add_bin("sounds", bin.bytes());
  InProcessRun run(tree);
  const int result = run.phases("sounds");
  const std::string log = run.log();
  ASSERT_EQ(result, 1);
  EXPECT_EQ(tree.output("sounds"), table({{"Sound", "Index", "FileName", "Volume", "Extra"},
                                          {"so0", "2", "a.wav", "90", "e"},
                                          {"so1", "", "b.wav", "80", "f"},
                                          {"so2", "1", "c.wav", "70", "g"}}));
  // entry k holds the key of the record whose Index is k
  EXPECT_EQ(entries(List::sounds), (std::vector<std::string>{"so1", "so2", "so0"}));
  EXPECT_EQ(tree.output("SoundEnviron"), environ);
  EXPECT_TRUE(contains(log, "Not Used Field: FileName\r\n"));
  EXPECT_TRUE(contains(log, "Not Used Field: Volume\r\n"));
  EXPECT_TRUE(contains(log, "Unknown Field: Extra\r\n"));
}

// The failed copy leaves a "copy " message in the log, but the result stays 1 and the list is
// still filled. The single record sets no field and ends up as "so0" in entry 0.
TEST(SoundsTable, MissingSoundEnvironIsOnlyAWarning) {
  RunTree tree;
  tree.add_template("sounds", table({{"Sound", "Index"}, {"", ""}}));
  tree.add_bin("sounds", Bin(2).record().bytes());
  InProcessRun run(tree);
  const int result = run.phases("sounds");
  const std::string log = run.log();
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(contains(log, "copy "));
  EXPECT_EQ(entries(List::sounds), (std::vector<std::string>{"so0"}));
}

// Mode tables: the template's code wins; an empty template cell shows the token, and the list's
// code part holds whichever was shown. Name and code parts of an entry stay apart even when both
// fill their whole width.
TEST(MonmodePlrmodeTables, CodeIsTheTemplatesOrTheToken) {
  struct Case {
    std::string_view module;
    std::string name, token, code;
    List list;
  };
  const Case cases[] = {{"monmode", "name", "token", "code", List::monmode},
                        {"plrmode", "Name", "Token", "Code", List::plrmode}};
  // These two texts fill their fields to the last byte: 32 characters of name from offset 0 and 20
  // of token from offset 32 make up the whole 52-byte record. A reader that went past the field
  // width would mix the two.
  const std::string long_name(32, 'N');
  const std::string long_token(20, 'T');
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.module));
    RunTree tree;
    tree.add_template(test.module, table({{test.name, test.token, test.code},
                                          {"", "", "DT"}, {"", "", ""}, {"", "", ""}}));
    Bin bin(52);
    // The first template row brings its own code "DT", which must win over the token "dt" in both
    // the code column and the list. The token column still shows the "dt" of the bin.
    bin.record().text(0, "Death").text(32, "dt");
    bin.record().text(0, "Neutral").text(32, "nu");
    bin.record().text(0, long_name).text(32, long_token);
    tree.add_bin(test.module, bin.bytes());
    InProcessRun run(tree);
    const int result = run.phases(test.module);
    const std::string log = run.log();
    ASSERT_EQ(result, 1);
    EXPECT_EQ(tree.output(test.module), table({{test.name, test.token, test.code},
                                               {"Death", "dt", "DT"},
                                               {"Neutral", "nu", "nu"},
                                               {long_name, long_token, long_token}}));
    const CodeList& list = code_list(test.list);
    ASSERT_EQ(list.count(), 3U);
    // An entry holds the name and the code side by side, so each is read by its part: part_at for
    // the name, mode_code_at for the code. Entry 2 proves that the full-width name does not run
    // into the code behind it.
    EXPECT_EQ(list.part_at(0, 0, kModeNameWidth), std::optional<std::string_view>("Death"));
    EXPECT_EQ(mode_code_at(test.list, 0), std::optional<std::string_view>("DT"));
    EXPECT_EQ(mode_code_at(test.list, 1), std::optional<std::string_view>("nu"));
    EXPECT_EQ(list.part_at(2, 0, kModeNameWidth), std::optional<std::string_view>(long_name));
    EXPECT_EQ(mode_code_at(test.list, 2), std::optional<std::string_view>(long_token));
    EXPECT_FALSE(mode_code_at(test.list, 3).has_value());
    EXPECT_FALSE(contains(log, "Field"));
  }
}

// The keys "ol0" and "ol1" follow the record position and replace the "old" of the template.
// "Character" is not filled from the bin, so "Amazon" stays and the column is logged as not used.
TEST(OverlayTable, FieldsAndGeneratedKeys) {
  RunTree tree;
  tree.add_template("overlay", table({{"overlay", "Filename", "Character", "Xoffset", "1ofN", "LocalBlood", "Beta"},
                                      {"old", "", "Amazon", "", "", "", ""},
                                      {"", "", "", "", "", "", ""}}));
  Bin bin(132);
  // Each value tests the type of its column: -12 needs a signed read of "Xoffset" at offset 84,
  // and 255 an unsigned read of "LocalBlood" at 129. The calls need not follow the order of the
  // offsets.
  bin.record().text(2, "aura\\fire").i32(84, -12).u32(76, 3).u8(129, 255).u16(82, 1);
  // The 64 characters fill the file name field with no end mark. The 'X' at offset 130 sits right
  // behind "LocalBlood", whose cell must stay empty, so that column may read one byte only.
  bin.record().text(2, std::string(64, 'f')).u8(130, 'X');
  tree.add_bin("overlay", bin.bytes());
  InProcessRun run(tree);
  const int result = run.phases("overlay");
  const std::string log = run.log();
  ASSERT_EQ(result, 1);
  EXPECT_EQ(tree.output("overlay"),
            table({{"overlay", "Filename", "Character", "Xoffset", "1ofN", "LocalBlood", "Beta"},
                   {"ol0", "aura\\fire", "Amazon", "-12", "3", "255", "1"},
                   {"ol1", std::string(64, 'f'), "", "", "", "", ""}}));
  EXPECT_EQ(entries(List::overlay), (std::vector<std::string>{"ol0", "ol1"}));
  EXPECT_TRUE(contains(log, "Not Used Field: Character\r\n"));
}

TEST(KeyTables, OnlyPhaseOneConverts) {
  RunTree tree;
  tree.add_template("colors", table({{"Code", "Transform Color"}, {"", ""}}));
  tree.add_bin("colors", four_byte_codes({"red"}).bytes());
  InProcessRun run(tree);
  // The later phases run first, while no output exists yet, so that a file written by any of them
  // would be noticed. They report success without doing the conversion.
  for (int phase = 2; phase <= 5; ++phase) EXPECT_EQ(run.phase("colors", phase), 1);
  EXPECT_FALSE(fixture::fs::exists(tree.output_dir / "colors.txt"));
  EXPECT_EQ(run.phase("colors", 1), 1);
  EXPECT_EQ(entries(List::colors), (std::vector<std::string>{"red"}));
}

// Without its bin the module fails with 0 and no block is made for the list. Looking up a code
// afterwards is still allowed and gives an empty text.
TEST(KeyTables, MissingBinFailsAndLeavesTheListAbsent) {
  RunTree tree;
  tree.add_template("elemtypes", table({{"Code", "Elemental Type"}, {"", ""}}));
  InProcessRun run(tree);
  EXPECT_EQ(run.phases("elemtypes"), 0);
  EXPECT_FALSE(code_list(List::elemtypes).exists());
  EXPECT_EQ(code_text(List::elemtypes, 0), "");
}
