/*
 * Runs the conversion engine in-process on small made-up tables and compares the written text, the
 * result and the log with what is expected. A typical test fills a RunTree with a template and a
 * .bin, describes the record bytes with a Layout, optionally adds TableCallbacks, and passes them
 * all to convert(). That helper opens the log before the conversion and closes it afterwards,
 * because the messages are checked from the log file. Tests that expect output create the output
 * directory first. The cases cover cell formats, the pairing of records with template rows,
 * damaged input and the refusal to overwrite a template.
 */
#include "engine/conversion.h"

#include <gtest/gtest.h>

#include "base/log.h"
#include "support/fixture.h"

using fixture::Bin;
using fixture::RunTree;
using fixture::table;
namespace fs = std::filesystem;

namespace {

// A result of 1 means that the table was written, even if single rows failed or the .bin was
// short. A result of 0 means that the conversion was given up.
struct Converted {
  int result;
  std::string output;
  std::string log;
};

// Converts table "t" of the tree in-process and returns the result, the output file and the log.
Converted convert(const RunTree& tree, const Layout& layout, const TableCallbacks* callbacks, int32_t record_size,
                  std::string_view name = "t") {
  const auto log_path = tree.root / "log.txt";
  log_open(log_path.string());
  RunDirs dirs{tree.template_dir.string(), tree.bin_dir.string(), tree.output_dir.string()};
  const int result = convert_table(dirs, name, record_size, layout, callbacks);
  // The log has to be closed before it is read back below, so that the text compared is complete.
  log_close();
  return {result, tree.output(name), fixture::read_file(log_path)};
}

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(NormalizeColumnName, RewritesTheSixCharacters) {
  // The six are space, both parentheses, hyphen, dot and slash, each replaced by a word of its
  // own: "a(b)" becomes "a" + "mybr1" + "b" + "mybr2". Other characters, such as the percent sign,
  // pass unchanged, and an empty name stays empty.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"gamble cost", "gamblemyspcost"}, {"Dam%Min", "Dam%Min"},
      {"a(b)", "amybr1bmybr2"},          {"x-y.z/w", "xmysubymypointzmyslashw"},
      {"", ""},
  };
  for (const auto& [plain, normalised] : cases) EXPECT_EQ(normalize_column_name(plain), normalised) << plain;
}

TEST(FormatCell, FieldTypesAndTheEmptyCellRules) {
  RunTree tree;
  fs::create_directory(tree.output_dir);
  // The fields end at byte 20 of a 21-byte record, which leaves one byte outside the layout.
  // "gamble cost" reads offset 0 a second time to show that a name with a space still finds its
  // column. Type 99 is no known field type and must give an empty cell.
  const Layout layout = {
      {"i32", 0, FT_INT32, 4},  {"u32", 4, FT_UINT32, 4},  {"i16", 8, FT_INT16, 2}, {"u16", 10, FT_UINT16, 2},
      {"i8", 12, FT_INT8, 1},   {"u8", 13, FT_UINT8, 1},   {"str", 14, FT_STRING, 6},
      {"gamble cost", 0, FT_INT32, 4}, {"odd", 0, static_cast<FieldType>(99), 4},
  };
  // The template has one row for three records, so the second and third take blank rows. "text" is
  // not in the layout and keeps the template's cell, which only the first record has.
  tree.add_template("t", table({{"i32", "u32", "i16", "u16", "i8", "u8", "str", "gamble cost", "odd", "text"},
                                {"a", "b", "c", "d", "e", "f", "g", "h", "i", "keep me"}}));
  Bin bin(21);
  // The same bytes are read as signed and unsigned: 0xFFFE gives -2 and 65534, 0xFF gives -1 and
  // 255. The blanks after "ab" are dropped.
  bin.record().i32(0, -7).u32(4, 4000000000U).u16(8, 0xFFFE).u16(10, 0xFFFE).u8(12, 0xFF).u8(13, 0xFF).text(14, "ab  ");
  // All number fields are zero here and come out as empty cells, while the string "0" is text and
  // stays.
  bin.record().text(14, "0");
  // The string fills its six bytes with no terminator. The 'X' right behind it would appear in the
  // cell if the read ran past the field.
  bin.record().text(14, "abcdef").u8(20, 'X');
  tree.add_bin("t", bin.bytes());
  const Converted c = convert(tree, layout, nullptr, 21);
  ASSERT_EQ(c.result, 1);
  EXPECT_EQ(c.output, table({{"i32", "u32", "i16", "u16", "i8", "u8", "str", "gamble cost", "odd", "text"},
                             {"-7", "4000000000", "-2", "65534", "-1", "255", "ab", "-7", "", "keep me"},
                             {"", "", "", "", "", "", "0", "", "", ""},
                             {"", "", "", "", "", "", "abcdef", "", "", ""}}));
  EXPECT_TRUE(contains(c.log, "Unknown Field: text\r\n"));
  EXPECT_TRUE(contains(c.log, "\r\nfinished" TXT_FULL_STOPS "total 3" TXT_FULL_STOPS "success 3!\r\n"));
}

TEST(FormatCell, CallbacksDecideTheirCells) {
  RunTree tree;
  fs::create_directory(tree.output_dir);
  // All three columns read the same zero field, so any difference between their cells comes from
  // who made them. An overridden "0  " loses its blanks but keeps the zero, a custom "0" and a
  // plain 0 become empty, and the text of an unlisted column keeps even its trailing blank.
  const Layout layout = {{"over", 0, FT_UINT32, 4}, {"custom", 0, FT_CUSTOM, 4}, {"plain", 0, FT_UINT32, 4}};
  tree.add_template("t", table({{"over", "custom", "plain", "unlisted", "copied"}, {"o", "c", "p", "u", "kept"}}));
  tree.add_bin("t", Bin(4).record().u32(0, 0).bytes());
  TableCallbacks callbacks;
  callbacks.override_column = [](const Record&, std::string_view header, std::string_view, std::string& cell) {
    // Returning false hands the cell back to the engine, which is how "plain" gets its normal
    // format.
    if (header != "over") return false;
    cell = "0  ";
    return true;
  };
  callbacks.format_custom = [](const Record&, const ColumnDescriptor&, std::string_view, std::string& cell) {
    cell = "0";
  };
  callbacks.fill_unlisted_column = [](const Record&, std::string_view header, uint32_t index, std::string_view,
                                      std::string& cell) {
    // For "copied" the answer is false, so the template's own cell "kept" is written.
    if (header != "unlisted") return false;
    cell = "row " + std::to_string(index) + " ";
    return true;
  };
  const Converted c = convert(tree, layout, &callbacks, 4);
  EXPECT_EQ(c.output, table({{"over", "custom", "plain", "unlisted", "copied"}, {"0", "", "", "row 0 ", "kept"}}));
}

// A planned hook is asked once per header column; its handler may leave a record's cell to the
// engine, which then formats the field (or keeps the template's cell).
TEST(FormatCell, PlannedHooksAreAskedOncePerColumn) {
  RunTree tree;
  fs::create_directory(tree.output_dir);
  const Layout layout = {{"n", 0, FT_UINT32, 4}, {"m", 0, FT_UINT32, 4}};
  tree.add_template("t", table({{"n", "m", "k", "e"}, {"a", "b", "c", "d"}, {"w", "x", "y", "z"}}));
  tree.add_bin("t", Bin(4).record().u32(0, 5).record().u32(0, 7).bytes());
  // Both hooks write into this one list, so its final order also shows that the layout columns n
  // and m go to the first hook and k and e to the second.
  std::vector<std::string> asked;
  TableCallbacks callbacks;
  callbacks.override_column = [&asked](std::string_view header) -> CellHandler {
    asked.emplace_back(header);
    // An empty handler leaves the column to the engine for the whole table.
    if (header != "n") return {};
    return cell_of([](const Record& record, std::string& cell) {
      // The second record holds 7, so its cell falls back to the engine's number format. The first
      // becomes "five ", whose blank is trimmed in the output.
      if (record.u32(0) != 5) return false;
      cell = "five ";
      return true;
    });
  };
  callbacks.fill_unlisted_column = [&asked](std::string_view header) -> CellHandler {
    asked.emplace_back(header);
    if (header != "k") return {};
    return [](const Record&, uint32_t index, std::string_view template_cell, std::string& cell) {
      // Record 0 keeps the template's "c", while record 1 turns "y" into "y!".
      if (index == 0) return false;
      cell = std::string(template_cell) + "!";
      return true;
    };
  };
  const Converted c = convert(tree, layout, &callbacks, 4);
  EXPECT_EQ(c.output, table({{"n", "m", "k", "e"}, {"five", "5", "c", "d"}, {"7", "7", "y!", "z"}}));
  EXPECT_EQ(asked, (std::vector<std::string>{"n", "m", "k", "e"}));
}

TEST(HeaderCheck, WarningsFollowTheNameLists) {
  RunTree tree;
  fs::create_directory(tree.output_dir);
  tree.add_template("t", table({{"a", "Known", "Skip me", "Later", "Odd"}, {"1", "2", "3", "4", "5"}}));
  tree.add_bin("t", Bin(4).record().bytes());
  TableCallbacks callbacks;
  // An accepted name gives no warning, and the other two lists each have their own message. A name
  // found in no list and not in the layout is reported as unknown.
  callbacks.accepted_columns = {"Known"};
  callbacks.not_used_columns = {"Skip me"};
  callbacks.not_parsed_columns = {"Later"};
  const Converted c = convert(tree, Layout{{"a", 0, FT_UINT32, 4}}, &callbacks, 4);
  // The search is case-sensitive, so the "Unknown" in the warning for Odd does not match "Known".
  EXPECT_FALSE(contains(c.log, "Known"));
  EXPECT_TRUE(contains(c.log, "Not Used Field: Skip me\r\n"));
  EXPECT_TRUE(contains(c.log, "Not Parsed Field: Later\r\n"));
  EXPECT_TRUE(contains(c.log, "Unknown Field: Odd\r\n"));
  // kAllNames stands for every name, so Odd, unknown in the first run, is now reported as not
  // used.
  callbacks.not_used_columns = {kAllNames};
  const Converted all = convert(tree, Layout{{"a", 0, FT_UINT32, 4}}, &callbacks, 4);
  EXPECT_TRUE(contains(all.log, "Not Used Field: Odd\r\n"));
}

TEST(SequentialPairing, BlankRowsAndTheExpansionRow) {
  const Layout layout = {{"n", 0, FT_UINT32, 4}};
  struct Case {
    // The second cell of each row is a letter that identifies the template row. In the output, the
    // first cell shows the record and the second the row it was paired with.
    std::vector<std::vector<std::string>> rows;  // template rows after the header
    uint32_t records;
    std::vector<std::vector<std::string>> expected;
  };
  const Case cases[] = {
      // three rows, five records: the last two records take blank rows
      {{{"1", "a"}, {"2", "b"}, {"3", "c"}}, 5,
       {{"1", "a"}, {"2", "b"}, {"3", "c"}, {"4", ""}, {"5", ""}}},
      // the Expansion row is copied where it stands, records go on after it
      {{{"x", "a"}, {"x", "b"}, {"Expansion", "e"}, {"x", "c"}}, 4,
       {{"1", "a"}, {"2", "b"}, {"Expansion", "e"}, {"3", "c"}, {"4", ""}}},
      // an Expansion row right after the header is never re-inserted
      {{{"Expansion", "e"}, {"x", "a"}}, 2, {{"1", "a"}, {"2", ""}}},
      // nor one at or beyond the record count
      {{{"x", "a"}, {"x", "b"}, {"Expansion", "e"}}, 2, {{"1", "a"}, {"2", "b"}}},
  };
  for (const Case& test : cases) {
    RunTree tree;
    fs::create_directory(tree.output_dir);
    auto rows = test.rows;
    // The header is added to the rows and to the expected text alike, so the cases can list data
    // rows only.
    rows.insert(rows.begin(), {"n", "text"});
    tree.add_template("t", table(rows));
    Bin bin(4);
    // Values start at 1 because a zero would be written as an empty cell and could not be told
    // from a missing number.
    for (uint32_t i = 1; i <= test.records; ++i) bin.record().u32(0, i);
    tree.add_bin("t", bin.bytes());
    auto expected = test.expected;
    expected.insert(expected.begin(), {"n", "text"});
    const Converted c = convert(tree, layout, nullptr, 4);
    EXPECT_EQ(c.result, 1);
    EXPECT_EQ(c.output, table(expected)) << test.records;
  }
}

TEST(SequentialPairing, ProgressIsShownEveryTenRecords) {
  RunTree tree;
  fs::create_directory(tree.output_dir);
  tree.add_template("t", table({{"n"}}));
  Bin bin(4);
  // Twelve records are enough to pass one step of ten and still end between two steps.
  for (int i = 0; i < 12; ++i) bin.record();
  tree.add_bin("t", bin.bytes());
  const Converted c = convert(tree, Layout{{"n", 0, FT_UINT32, 4}}, nullptr, 4);
  // A progress text such as "00001 / 00012" is 13 characters long, so 13 backspaces return to its
  // start and the next one overwrites it.
  const std::string back(13, '\b');
  // The count 1 is shown twice, then 11 after ten more records, and the last text gives the full
  // 12 although it is not on a step.
  EXPECT_TRUE(contains(c.log, "00001 / 00012" + back + "00001 / 00012" + back + "00011 / 00012" + back +
                                  "00012 / 00012\r\nfinished"));
}

TEST(KeyedPairing, RowsAreChosenByTheRecordsKey) {
  RunTree tree;
  fs::create_directory(tree.output_dir);
  // The key "ama" occurs twice. The first row has to win, so the note "dup" must not appear in the
  // output.
  tree.add_template("t", table({{"class", "n", "note"}, {"ama", "", "first"}, {"sor", "", "second"}, {"ama", "", "dup"}}));
  Bin bin(8);
  // The records are in a different order from the template, and the output follows the records.
  // The blank after "sor" does not keep the key from finding its row, and "xyz", which has no row,
  // gets a blank note.
  bin.record().text(0, "sor ").u32(4, 2);
  bin.record().text(0, "xyz").u32(4, 3);
  bin.record().text(0, "ama").u32(4, 1);
  tree.add_bin("t", bin.bytes());
  TableCallbacks callbacks;
  callbacks.key_of_record = [](const Record& record) { return std::string(record.text(0, 4)); };
  const Converted c = convert(tree, Layout{{"class", 0, FT_STRING, 4}, {"n", 4, FT_UINT32, 4}}, &callbacks, 8);
  EXPECT_EQ(c.output, table({{"class", "n", "note"}, {"sor", "2", "second"}, {"xyz", "3", ""}, {"ama", "1", "first"}}));
}

TEST(ConvertTable, LongCellsAndHeaderNames) {
  RunTree tree;
  fs::create_directory(tree.output_dir);
  // A name of 300 and a cell of 2048 characters must come through whole, in the header match as
  // well as in the output.
  const std::string long_name(300, 'h');
  const std::string long_cell(2048, 'c');
  tree.add_template("t", table({{long_name, "text"}, {"", long_cell}}));
  tree.add_bin("t", Bin(4).record().u32(0, 9).bytes());
  const Converted c = convert(tree, Layout{{long_name, 0, FT_UINT32, 4}}, nullptr, 4);
  EXPECT_EQ(c.output, table({{long_name, "text"}, {"9", long_cell}}));
}

TEST(ConvertTable, ShortFilesAndCounts) {
  struct Case {
    // The record count written into the head of the .bin, which may differ from the number of
    // records that follow it. The wide type holds 0xFFFFFFFF as a positive number.
    int64_t claimed;
    uint32_t records;
    std::string expected_log;
    size_t rows;
  };
  const Case cases[] = {
      {10, 7, "read bin file line 7 fail\r\n", 7},
      {0xFFFFFFFF, 0, "read bin file line 0 fail\r\n", 0},
      {0, 3, "total 0" TXT_FULL_STOPS "success 0!", 0},
  };
  for (const Case& test : cases) {
    RunTree tree;
    fs::create_directory(tree.output_dir);
    tree.add_template("t", table({{"n"}, {"x"}}));
    Bin bin(4);
    for (uint32_t i = 0; i < test.records; ++i) bin.record().u32(0, i + 1);
    std::string bytes = bin.bytes(test.claimed);
    if (test.claimed == 0xFFFFFFFF) bytes += "ab";  // a 6-byte file: no whole record
    tree.add_bin("t", bytes);
    // A starting value that no case expects, so a callback that is never called is noticed.
    uint32_t told = 12345;
    TableCallbacks callbacks;
    callbacks.on_record_count = [&told](uint32_t n) { told = n; };
    const Converted c = convert(tree, Layout{{"n", 0, FT_UINT32, 4}}, &callbacks, 4);
    // A .bin that ends early still counts as a converted table: the whole records are written and
    // the log tells where reading stopped.
    EXPECT_EQ(c.result, 1);
    EXPECT_TRUE(contains(c.log, test.expected_log)) << c.log;
    // The callback is told the number of records that can really be used, the smaller of claimed
    // and present: 7 for 10 and 7, and 0 for the other two cases.
    EXPECT_EQ(told, std::min<int64_t>(test.claimed, test.records));
    size_t lines = 0;
    for (char ch : c.output) lines += ch == '\n';
    // One line more than the rows, for the header: the first case gives 8 lines for 7 records.
    EXPECT_EQ(lines, test.rows + 1);
  }
}

TEST(ConvertTable, BadInputFailsWithAMessage) {
  struct Case {
    const char* what;
    std::string tmpl;  // empty: no template file
    std::string bin;   // "-": no bin file
    int result;
    std::string message;
  };
  // The order of the checks shows in the messages. With both files missing, the template is the
  // one reported, and an empty template is reported before the equally empty .bin. The last case
  // fails in a single row, so its result is 1.
  const Case cases[] = {
      {"missing template", "", "-", 0, "open template file fail\r\n"},
      {"missing bin", "n\r\n", "-", 0, "open bin file fail\r\n"},
      {"empty template", "\x01", "", 0, "read template file fail\r\n"},
      {"bin shorter than its head", "n\r\n", "ab", 0, "read bin file head fail\r\n"},
      {"row with fewer cells", "n\tm\r\nx\r\n", Bin(4).record().bytes(), 1, "0 fail1 at lineend\r\n"},
  };
  for (const Case& test : cases) {
    RunTree tree;
    fs::create_directory(tree.output_dir);
    // An empty string already means that there is no template file, so this marker asks for a file
    // that exists but has no content.
    if (test.tmpl == "\x01") {
      tree.add_template("t", "");
    } else if (!test.tmpl.empty()) {
      tree.add_template("t", test.tmpl);
    }
    if (test.bin != "-") tree.add_bin("t", test.bin);
    const Converted c = convert(tree, Layout{{"n", 0, FT_UINT32, 4}, {"m", 0, FT_UINT32, 4}}, nullptr, 4);
    EXPECT_EQ(c.result, test.result) << test.what;
    EXPECT_TRUE(contains(c.log, test.message)) << test.what << ": " << c.log;
    EXPECT_TRUE(contains(c.log, "[error]: src/engine/conversion.cpp-")) << test.what;
  }
}

TEST(TemplateText, LineEndsByteOrderMarkAndLastLineAreReadAsCrlf) {
  struct Case {
    const char* what;
    std::string tmpl;
    std::string notes;  // what the log holds before the first progress line
  };
  // Column t is not in the layout, so its cells are copied from the end of each template line. A
  // line end read wrongly would show up there.
  const std::string crlf = "n\tm\tt\r\nx\ty\tkept\r\nz\tw\tlast\r\n";
  const Case cases[] = {
      {"crlf", crlf, ""},
      {"lf", "n\tm\tt\nx\ty\tkept\nz\tw\tlast\n", "line ends of TEMPLATE read as CRLF\r\n"},
      {"mixed", "n\tm\tt\r\nx\ty\tkept\nz\tw\tlast\r\n", "line ends of TEMPLATE read as CRLF\r\n"},
      {"no last line end", "n\tm\tt\r\nx\ty\tkept\r\nz\tw\tlast", ""},
      {"byte-order mark", "\xEF\xBB\xBF" + crlf, "byte-order mark of TEMPLATE skipped\r\n"},
      {"byte-order mark, lf, no last line end", "\xEF\xBB\xBFn\tm\tt\nx\ty\tkept\nz\tw\tlast",
       "byte-order mark of TEMPLATE skipped\r\nline ends of TEMPLATE read as CRLF\r\n"},
  };
  for (const Case& test : cases) {
    RunTree tree;
    fs::create_directory(tree.output_dir);
    tree.add_template("t", test.tmpl);
    // The second record leaves m at zero, which gives the empty cell between "3" and "last" in the
    // expected text.
    tree.add_bin("t", Bin(8).record().u32(0, 1).u32(4, 2).record().u32(0, 3).bytes());
    const Converted c = convert(tree, Layout{{"n", 0, FT_UINT32, 4}, {"m", 4, FT_UINT32, 4}}, nullptr, 8);
    EXPECT_EQ(c.result, 1) << test.what;
    // One expected text serves all cases: whatever the template's line ends, the output has CRLF,
    // no byte-order mark and a complete last line.
    EXPECT_EQ(c.output, "n\tm\tt\r\n1\t2\tkept\r\n3\t\tlast\r\n") << test.what;
    std::string notes = test.notes;
    const std::string template_path = (tree.template_dir / "t.txt").string();
    // The path is known only after the tree is made, so the cases carry a placeholder. It can
    // occur twice, as in the last case, hence the loop.
    for (size_t at; (at = notes.find("TEMPLATE")) != std::string::npos;) notes.replace(at, 8, template_path);
    // The warning for column t is in each log, so cutting there leaves exactly the notes. In cases
    // without notes the log has to begin with the warning.
    EXPECT_EQ(c.log.substr(0, c.log.find("Unknown Field")), notes) << test.what;
  }
}

TEST(ConvertRow, ShortRowsAndLoneCarriageReturnsKeepEveryColumn) {
  struct Case {
    const char* what;
    std::string row;
    std::string expected;
    // Whether the row is reported as failed. Its output line has all four columns either way.
    bool fails;
  };
  // The header has four columns: n comes from the record, key from the callback, the other two
  // from the template. Row "a" thus gives 9, a blank, k0 and a blank. A lone "\r" drops the rest
  // of its cell up to the next tab, so "b\rjunk" becomes "b", but the row does not fail.
  const Case cases[] = {
      {"whole row", "a\tb\tc\td", "9\tb\tk0\td", false},
      {"row of one cell", "a", "9\t\tk0\t", true},
      {"row of two cells", "a\tb", "9\tb\tk0\t", true},
      {"lone cr ends a cell", "a\tb\rjunk\tc\td", "9\tb\tk0\td", false},
      {"lone cr in the last cell", "a\tb\tc\td\rjunk", "9\tb\tk0\td", false},
      {"lone cr ending the row", "a\tb\tc\td\r", "9\tb\tk0\td", false},
      {"other control bytes inside cells", "a\tb\x01\x0B\x0C!\tc\td\x08", "9\tb\x01\x0B\x0C!\tk0\td\x08", false},
      {"cells beyond the header", "a\tb\tc\td\te", "9\tb\tk0\td", false},
  };
  for (const Case& test : cases) {
    RunTree tree;
    fs::create_directory(tree.output_dir);
    // The second row is sound and has to come out the same in each case, which shows that a
    // damaged row does not shift the one after it.
    tree.add_template("t", "n\tcopied\tkey\tlast\r\n" + test.row + "\r\nnext\tn2\tk\tl\r\n");
    tree.add_bin("t", Bin(4).record().u32(0, 9).record().u32(0, 8).bytes());
    std::vector<std::string> collected;
    TableCallbacks callbacks;
    callbacks.fill_unlisted_column = [&collected](const Record&, std::string_view header, uint32_t index,
                                                  std::string_view, std::string& cell) {
      if (header != "key") return false;
      cell = "k" + std::to_string(index);
      // Records each call, so the check below proves that the callback runs once per record even
      // when the template row stops before the key column.
      collected.push_back(cell);
      return true;
    };
    const Converted c = convert(tree, Layout{{"n", 0, FT_UINT32, 4}}, &callbacks, 4);
    EXPECT_EQ(c.result, 1) << test.what;
    EXPECT_EQ(c.output, "n\tcopied\tkey\tlast\r\n" + test.expected + "\r\n8\tn2\tk1\tl\r\n") << test.what;
    EXPECT_EQ(collected, (std::vector<std::string>{"k0", "k1"})) << test.what;
    EXPECT_EQ(contains(c.log, "0 fail1 at lineend\r\n"), test.fails) << test.what << ": " << c.log;
    EXPECT_EQ(contains(c.log, "failed 1!"), test.fails) << test.what;
  }
}

TEST(ConvertTable, NeverWritesOverItsTemplate) {
  RunTree tree;
  const std::string tmpl = table({{"n"}, {"x"}});
  tree.add_template("t", tmpl);
  tree.add_bin("t", Bin(4).record().bytes());
  log_open((tree.root / "log.txt").string());
  // The third directory is the template directory again, so t.txt would be input and output at
  // once. The conversion must give up with 0 and leave the template's bytes as they were.
  RunDirs dirs{tree.template_dir.string(), tree.bin_dir.string(), tree.template_dir.string()};
  EXPECT_EQ(convert_table(dirs, "t", 4, Layout{{"n", 0, FT_UINT32, 4}}, nullptr), 0);
  log_close();
  EXPECT_EQ(fixture::read_file(tree.template_dir / "t.txt"), tmpl);
  EXPECT_TRUE(contains(fixture::read_file(tree.root / "log.txt"), "is an input of this table"));
}

TEST(ConvertTable, OutputDirectoryThatIsAFile) {
  RunTree tree;
  // A file takes the place of the output directory, so t.txt cannot be created inside it and the
  // result is 0.
  fixture::write_file(tree.output_dir, "not a directory");
  tree.add_template("t", table({{"n"}, {"x"}}));
  tree.add_bin("t", Bin(4).record().bytes());
  const auto log_path = tree.root / "log.txt";
  log_open(log_path.string());
  RunDirs dirs{tree.template_dir.string(), tree.bin_dir.string(), tree.output_dir.string()};
  EXPECT_EQ(convert_table(dirs, "t", 4, Layout{{"n", 0, FT_UINT32, 4}}, nullptr), 0);
  log_close();
  EXPECT_TRUE(contains(fixture::read_file(log_path), "create txt file fail\r\n"));
}
