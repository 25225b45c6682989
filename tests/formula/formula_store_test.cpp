// The four formula stores, loaded in-process from fixture files: rebuilt texts, listings,
// offset lookups, argument lookups per store and the failure paths of the loader.
#include "formula/formula_store.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/registry.h"
#include "lookups/code_list.h"
#include "support/fixture.h"
#include "support/in_process.h"

using fixture::RunTree;
namespace fs = std::filesystem;

namespace {

// Goes through uint8_t before char so that values such as 0xFE or 200 can be written as plain
// ints, which a brace list of char would reject as narrowing. Appending char by char also keeps
// zero bytes, which the tests need as end tags.
std::string bytes(std::initializer_list<int> values) {
  std::string text;
  for (int value : values) text += static_cast<char>(static_cast<uint8_t>(value));
  return text;
}

using fixture::contains;
using fixture::fill_list;

// An error report raised by the formula engine (its own source location) whose message names
// the store's file and starts with the given text.
bool reports_error(const std::string& log, std::string_view store, std::string_view message) {
  // Stops at the dash before the source line number, so reports raised from other source files
  // don't match.
  constexpr std::string_view kLocation = "[error]: src/formula/formula.cpp-";
  // The message stands on its own line after the location, indented by a tab and led by the
  // store's file name.
  const std::string named = "\r\n\t" + std::string(store) + ".bin: " + std::string(message);
  // The log can hold several reports from this source file, so a location whose message differs
  // only moves the search on.
  for (size_t at = log.find(kLocation); at != std::string::npos; at = log.find(kLocation, at + 1)) {
    // The digits of the source line number are skipped, so edits that shift lines in formula.cpp
    // don't break the tests. At least one digit is required, and the message is compared as a
    // prefix, which lets a caller add the code bytes that follow it or leave them out.
    size_t end = at + kLocation.size();
    while (end < log.size() && log[end] >= '0' && log[end] <= '9') ++end;
    if (end > at + kLocation.size() && log.compare(end, named.size(), named) == 0) return true;
  }
  return false;
}

// Counts occurrences that don't overlap, since the search resumes after the whole match. The part
// must not be empty: the search would then find the same position forever.
size_t occurrences(const std::string& text, std::string_view part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// Pairs a store with the base name of its .bin and of its .txt listing.
struct StoreName {
  FormulaStore store;
  const char* name;
};
// The order matters: SkillStoreFunctionsPerStore picks entries 1 to 3 by index to leave out
// itemscode.
constexpr StoreName kStores[] = {{FormulaStore::itemscode, "itemscode"},
                                 {FormulaStore::misscode, "misscode"},
                                 {FormulaStore::skillscode, "skillscode"},
                                 {FormulaStore::skilldesccode, "skilldesccode"}};
// The worked-sum test expects the "#depend" lines of the log in exactly this order, so reordering
// the list breaks it.
constexpr const char* kDependencies[] = {"skills", "skillcalc", "itemstatcost", "missiles", "misscalc"};

// What one load leaves behind. An empty listing can mean either that there is no listing file or
// that the file is empty; a test that must tell the two apart checks the path itself.
struct Loaded {
  int result = 0;
  std::string log;
  std::string listing;
};

// Loads a store inside the test process and hands back its result, log and listing. The stores and
// lookup lists are program-wide state, so they are reset around each test. Within a test a store
// that holds formulas is not read again, which is why loops over cases on one store call
// reset_formula_stores() first.
class FormulaStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes before the phases are marked, so the marks are made on the cleared state and
    // last for the test.
    fixture::reset_program_state();
    // The lists are filled by the tests themselves: the providers count as run already.
    for (const char* dependency : kDependencies) set_phase_reached(module_index(dependency), 1);
    fs::create_directory(tree.output_dir);
  }
  void TearDown() override { fixture::reset_program_state(); }

  // Puts the bytes in the tree as the store's .bin and then loads. If the store already holds
  // formulas, the new bytes are not read; EmptyFileLoadsNothingAndIsReadAgain relies on this.
  Loaded load(FormulaStore store, const char* name, const std::string& file) {
    tree.add_bin(name, file);
    return load_again(store, name);
  }
  // Loads without rewriting the .bin.
  Loaded load_again(FormulaStore store, const char* name) {
    const fs::path log_path = tree.root / "log.txt";
    // Each load gets a fresh log under the same path, so a load that reports nothing yields an
    // empty string and not the text of the load before.
    log_open(log_path.string());
    const RunDirs dirs{tree.template_dir.string(), tree.bin_dir.string(), tree.output_dir.string()};
    Loaded loaded;
    loaded.result = load_formula_store(store, dirs);
    // Closed before it is read back, because text still buffered in an open log could be missed.
    log_close();
    loaded.log = fixture::read_file(log_path);
    const fs::path listing = tree.output_dir / (std::string(name) + ".txt");
    // Nothing here removes a listing left by an earlier load of the same store in the same test,
    // so such a file would be read as well.
    if (fs::exists(listing)) loaded.listing = fixture::read_file(listing);
    return loaded;
  }
  Loaded load_items(const std::string& file) { return load(FormulaStore::itemscode, "itemscode", file); }
  // Returns an owned copy of the text, so the result stays valid after the stores are reset. No
  // value means that no formula starts at this offset.
  static std::optional<std::string> item_text(uint32_t offset) {
    const auto text = formula_text_at(FormulaStore::itemscode, offset);
    return text ? std::optional<std::string>(std::string(*text)) : std::nullopt;
  }

  // googletest builds a new fixture object for each test, so files added here are shared by the
  // loads of one test but not between tests.
  RunTree tree;
};

TEST_F(FormulaStoreTest, ItemscodeWorkedSumWithNegativeConstant) {
  // Tag 9 takes four bytes, lowest first, giving 5; tag 7 takes one signed byte, and 0xFE is -2;
  // 0x10 adds the two and 0 ends the formula. A negative constant gets no parentheses, hence
  // "5+-2".
  const Loaded loaded = load_items(bytes({0x09, 0x05, 0x00, 0x00, 0x00, 0x07, 0xFE, 0x10, 0x00}));
  ASSERT_EQ(loaded.result, 1) << loaded.log;
  EXPECT_EQ(loaded.listing, "0\t5+-2\r\n\t09 05 00 00 00 07 fe 10 00 \r\n");
  EXPECT_EQ(item_text(0), "5+-2");
  // Offsets 1 to 8 lie inside the formula and 9 is just past its end. Only the offset where a
  // formula starts may answer.
  for (uint32_t offset = 1; offset <= 9; ++offset) EXPECT_EQ(item_text(offset), std::nullopt) << offset;
  EXPECT_EQ(item_text(0xFFFFFFFFU), std::nullopt);
  EXPECT_TRUE(contains(loaded.log, "parsing itemscode.bin success with 1 lines!\r\n"));
  EXPECT_FALSE(contains(loaded.log, "[error]"));
  // The announcement, then the dependencies in their order.
  size_t at = loaded.log.find("start parsing itemscode.bin\r\n");
  ASSERT_EQ(at, 0U) << loaded.log;
  for (const char* dependency : kDependencies) {
    // Each search starts at the previous hit, so a dependency logged out of order is not found.
    // The closing # makes the whole name match.
    const size_t next = loaded.log.find(std::string("#depend ") + dependency + "#", at);
    ASSERT_NE(next, std::string::npos) << dependency;
    at = next;
  }
}

TEST_F(FormulaStoreTest, ItemscodeOperatorsAndParentheses) {
  struct Case {
    std::string code;
    const char* text;
  };
  // Operands come before their operator. In the first row 1 and 2 are pushed, 0x11 makes "1-2",
  // then 3 is pushed and the second 0x11 gives "(1-2)-3"; the next row subtracts 2-3 first and
  // gives "1-(2-3)". Parentheses depend on how tightly the operators bind, so "1+2*3" has none.
  // 0x11 is the two-operand minus, 0x15 the negation.
  const Case cases[] = {
      {bytes({7, 1, 7, 2, 0x11, 7, 3, 0x11, 0}), "(1-2)-3"},
      {bytes({7, 1, 7, 2, 7, 3, 0x11, 0x11, 0}), "1-(2-3)"},
      {bytes({7, 1, 7, 2, 0x10, 7, 3, 0x12, 0}), "(1+2)*3"},
      {bytes({7, 1, 7, 2, 7, 3, 0x12, 0x10, 0}), "1+2*3"},
      {bytes({7, 5, 0x15, 0}), "-5"},
      {bytes({7, 1, 7, 2, 1, 0, 0x15, 0}), "-min(1,2)"},
      {bytes({7, 1, 7, 2, 0x12, 0x15, 0}), "-(1*2)"},
      {bytes({7, 1, 0x15, 0x15, 0}), "-(-1)"},
      {bytes({7, 1, 7, 2, 0x0A, 7, 1, 7, 3, 7, 2, 0x10, 0x16, 0}), "(1<2)?1:(3+2)"},
      {bytes({7, 1, 7, 2, 0x0B, 7, 3, 7, 4, 0x0C, 0x0E, 0}), "1>2==3<=4"},
      {bytes({7, 1, 7, 2, 0x0D, 7, 3, 7, 4, 0x13, 0x0F, 0}), "1>=2!=3/4"},
      {bytes({7, 2, 7, 3, 0x14, 0}), "2^3"},
      {bytes({7, 1, 7, 2, 1, 1, 7, 3, 7, 4, 1, 2, 1, 0, 0}), "min(max(1,2),rand(3,4))"},
      {bytes({7, 1, 7, 2, 0x0A, 7, 3, 7, 4, 7, 5, 0x0E, 0x16, 7, 5, 0x10, 0}), "((1<2)?3:(4==5))+5"},
      {bytes({8, 0xFF, 0xFF, 0}), "-1"},
      {bytes({8, 0x00, 0x80, 0}), "-32768"},
      {bytes({9, 0x00, 0x00, 0x00, 0x80, 0}), "-2147483648"},
      {bytes({9, 0x40, 0x42, 0x0F, 0x00, 0}), "1000000"},
      // A group token writes its operand in parentheses; the group then stands as one term.
      {bytes({7, 1, 7, 2, 0x10, 2, 0}), "(1+2)"},
      {bytes({7, 1, 7, 2, 0x10, 2, 7, 3, 0x12, 0}), "(1+2)*3"},
      {bytes({7, 1, 2, 2, 0}), "((1))"},
  };
  for (const Case& c : cases) {
    // Without the reset the second case would find the store loaded, skip its file and be compared
    // with the first case's text.
    reset_formula_stores();
    const Loaded loaded = load_items(c.code);
    ASSERT_EQ(loaded.result, 1) << c.text << "\n" << loaded.log;
    EXPECT_EQ(item_text(0), c.text);
    EXPECT_FALSE(contains(loaded.log, "[error]")) << c.text << "\n" << loaded.log;
  }
}

TEST_F(FormulaStoreTest, SecondFormulaStartsAfterTheFirstEndTag) {
  // The formulas are {7, 1, 0} and {8, 2, 0, 0}. The first zero after the 2 is the high byte of
  // the two-byte constant, not an end tag. The second formula therefore starts at 3, and 7 is the
  // file's size, where nothing starts.
  const Loaded loaded = load_items(bytes({7, 1, 0, 8, 2, 0, 0}));
  ASSERT_EQ(loaded.result, 1);
  EXPECT_EQ(item_text(0), "1");
  EXPECT_EQ(item_text(3), "2");
  EXPECT_EQ(item_text(7), std::nullopt);
  EXPECT_EQ(loaded.listing, "0\t1\r\n\t07 01 00 \r\n1\t2\r\n\t08 02 00 00 \r\n");
}

TEST_F(FormulaStoreTest, ItemscodeStatArguments) {
  fill_list(List::itemstatcost, {"is0", "is1", "is2", "is3", "is4", "is5"});
  struct Case {
    std::string code;
    const char* text;
    const char* message;  // "" when none
  };
  // In this store function 3 is stat, taking an entry and a mode. The first row pushes 5 and 0,
  // which become 'is5' and accr. An entry past the list, such as 6, or a mode outside 0 to 2 is
  // written as its number and reported, but the load still succeeds. Tag 4 operands work as
  // arguments here, unlike in the skill stores. A computed argument such as 1+2 is not looked up
  // but written as it stands.
  const Case cases[] = {
      {bytes({7, 5, 7, 0, 1, 3, 0}), "stat('is5'.accr)", ""},
      {bytes({7, 1, 7, 1, 1, 3, 0}), "stat('is1'.base)", ""},
      {bytes({8, 2, 0, 9, 2, 0, 0, 0, 1, 3, 0}), "stat('is2'.mod)", ""},
      {bytes({4, 3, 4, 0, 1, 3, 0}), "stat('is3'.accr)", ""},
      {bytes({7, 6, 7, 0, 1, 3, 0}), "stat(6.accr)", "not found itemstatcost 6\r\n"},
      {bytes({7, 5, 7, 3, 1, 3, 0}), "stat('is5'.3)", "invalid itemstatcost 3\r\n07 05 07 03 01 03 \r\n"},
      {bytes({7, 1, 7, 2, 0x10, 7, 0, 1, 3, 0}), "stat(1+2.accr)",
       "unknown skill arg 1-ff\r\n07 01 07 02 10 07 00 01 03 \r\n"},
      {bytes({7, 5, 7, 1, 0x15, 1, 3, 0}), "stat('is5'.-1)", "unknown skill arg 1\r\n"},
  };
  for (const Case& c : cases) {
    reset_formula_stores();
    const Loaded loaded = load_items(c.code);
    ASSERT_EQ(loaded.result, 1) << c.text << "\n" << loaded.log;
    EXPECT_EQ(item_text(0), c.text);
    // A row with no message must log no error at all, so a resolved argument that also raised a
    // report would fail.
    if (*c.message == '\0') {
      EXPECT_FALSE(contains(loaded.log, "[error]")) << loaded.log;
    } else {
      EXPECT_TRUE(reports_error(loaded.log, "itemscode", c.message)) << c.text << "\n" << loaded.log;
    }
  }
}

// The list is left empty here, so even a small key can't be resolved. That costs a report and the
// quoted name, not the load.
TEST_F(FormulaStoreTest, StatKeyWithoutTheList) {
  const Loaded loaded = load_items(bytes({7, 5, 7, 0, 1, 3, 0}));
  ASSERT_EQ(loaded.result, 1);
  EXPECT_EQ(item_text(0), "stat(5.accr)");
  EXPECT_TRUE(contains(loaded.log, "not found itemstatcost 5\r\n"));
}

TEST_F(FormulaStoreTest, UnknownFunctionFailsTheLoad) {
  // The first formula, {7, 1, 0}, is complete. The second calls function 4, which this store
  // lacks. The report shows only the second formula's bytes, and the failure then takes the
  // finished first formula away too, so offset 0 no longer answers.
  const Loaded items = load_items(bytes({7, 1, 0, 7, 1, 7, 2, 1, 4, 0}));
  EXPECT_EQ(items.result, 0);
  EXPECT_TRUE(contains(items.log, "unknown tag2 4\r\n07 01 07 02 01 04 \r\n"));
  EXPECT_TRUE(contains(items.log, "last expression: 1\r\n"));
  EXPECT_TRUE(contains(items.log, "parsing itemscode.bin failed!\r\n"));
  EXPECT_EQ(items.listing, "");
  EXPECT_EQ(item_text(0), std::nullopt);

  // Function 7 is one past sklvl, the function 6 that the skill stores do know.
  const Loaded skills = load(FormulaStore::skillscode, "skillscode", bytes({7, 1, 7, 2, 1, 7, 0}));
  EXPECT_EQ(skills.result, 0);
  EXPECT_TRUE(contains(skills.log, "unknown tag2 7\r\n"));
  EXPECT_TRUE(contains(skills.log, "parsing skillscode.bin failed!\r\n"));
}

// Operands still on the stack at the end tag are reported once for each surplus one, and the load
// succeeds. The operands 1, 2 and 3 give two reports and the text "1".
TEST_F(FormulaStoreTest, LeftoverOperandsKeepTheFirstPushed) {
  const Loaded loaded = load_items(bytes({7, 1, 7, 2, 0}));
  ASSERT_EQ(loaded.result, 1);
  EXPECT_EQ(item_text(0), "1");
  EXPECT_EQ(occurrences(loaded.log, "invalid expression\r\n"), 1U);
  // The end tag itself belongs to the bytes shown, since the surplus is only noticed when it is
  // read.
  EXPECT_TRUE(contains(loaded.log, "07 01 07 02 00 \r\n"));

  reset_formula_stores();
  const Loaded three = load_items(bytes({7, 1, 7, 2, 7, 3, 0}));
  EXPECT_EQ(item_text(0), "1");
  EXPECT_EQ(occurrences(three.log, "invalid expression\r\n"), 2U);
}

TEST_F(FormulaStoreTest, UnknownTagsAreSkippedButCounted) {
  // An unknown tag is one byte long and pushes nothing, so reading goes on at the next byte. It
  // still counts in the formula's length: the three formulas start at 0, 4 and 8, and the listing
  // shows the skipped bytes.
  const Loaded loaded = load_items(bytes({7, 1, 3, 0, 7, 2, 200, 0, 7, 3, 5, 6, 0}));
  ASSERT_EQ(loaded.result, 1) << loaded.log;
  EXPECT_TRUE(contains(loaded.log, "unknown tag 3\r\n07 01 03 \r\n"));
  EXPECT_TRUE(contains(loaded.log, "unknown tag 200\r\n07 02 c8 \r\n"));
  EXPECT_TRUE(contains(loaded.log, "unknown tag 5\r\n"));
  EXPECT_TRUE(contains(loaded.log, "unknown tag 6\r\n"));
  EXPECT_EQ(item_text(0), "1");
  EXPECT_EQ(item_text(4), "2");
  EXPECT_EQ(item_text(8), "3");
  EXPECT_EQ(loaded.listing, "0\t1\r\n\t07 01 03 00 \r\n1\t2\r\n\t07 02 c8 00 \r\n2\t3\r\n\t07 03 05 06 00 \r\n");
}

TEST_F(FormulaStoreTest, EmptyFileLoadsNothingAndIsReadAgain) {
  const Loaded empty = load_items("");
  EXPECT_EQ(empty.result, 1);
  EXPECT_TRUE(contains(empty.log, "parsing itemscode.bin success with 0 lines!\r\n"));
  // Checked on disk because the empty listing below would look the same if no file had been
  // written.
  EXPECT_TRUE(fs::exists(tree.output_dir / "itemscode.txt"));
  EXPECT_EQ(empty.listing, "");
  EXPECT_EQ(item_text(0), std::nullopt);

  // No reset is needed before this load: a store that came out empty doesn't count as loaded.
  const Loaded again = load_items(bytes({7, 9, 0}));
  EXPECT_EQ(again.result, 1);
  EXPECT_TRUE(contains(again.log, "start parsing itemscode.bin\r\n"));
  EXPECT_EQ(item_text(0), "9");

  // Loaded now: a later load reads nothing and logs nothing.
  const Loaded later = load_items(bytes({7, 8, 0}));
  EXPECT_EQ(later.result, 1);
  EXPECT_EQ(later.log, "");
  EXPECT_EQ(item_text(0), "9");
}

TEST_F(FormulaStoreTest, FileEndingInsideAFormulaDropsIt) {
  // The second formula stops after a whole token, 0x10, with no end tag. It is dropped without an
  // error, in contrast to a file that stops between a tag and its operand bytes.
  const Loaded loaded = load_items(bytes({7, 1, 0, 7, 2, 7, 3, 0x10}));
  ASSERT_EQ(loaded.result, 1);
  EXPECT_TRUE(contains(loaded.log, "success with 1 lines!\r\n"));
  EXPECT_FALSE(contains(loaded.log, "[error]"));
  EXPECT_EQ(loaded.listing, "0\t1\r\n\t07 01 00 \r\n");
  EXPECT_EQ(item_text(3), std::nullopt);
}

TEST_F(FormulaStoreTest, FileEndingInsideATokenFailsTheLoad) {
  struct Case {
    std::string code;
    const char* message;
  };
  // Each row opens with the finished formula {7, 1, 0}, so there is something to drop when the
  // load fails. The unfinished token then lacks bytes: tag 9 needs four and gets three, tag 8
  // needs two and gets one, and tags 7, 4 and 1 get none of the one they need.
  const Case cases[] = {
      {bytes({7, 1, 0, 7}), "invalid tag 7\r\n"},
      {bytes({7, 1, 0, 8, 1}), "invalid tag 8\r\n"},
      {bytes({7, 1, 0, 9, 1, 2, 3}), "invalid tag 9\r\n"},
      {bytes({7, 1, 0, 4}), "invalid tag 4\r\n"},
      {bytes({7, 1, 0, 7, 1, 7, 2, 1}), "invalid tag 1\r\n"},
  };
  for (const Case& c : cases) {
    reset_formula_stores();
    const Loaded loaded = load_items(c.code);
    EXPECT_EQ(loaded.result, 0) << c.message;
    EXPECT_TRUE(contains(loaded.log, c.message)) << loaded.log;
    EXPECT_TRUE(contains(loaded.log, "last expression: 1\r\n"));
    EXPECT_TRUE(contains(loaded.log, "parsing itemscode.bin failed!\r\n"));
    EXPECT_EQ(loaded.listing, "");
  }
}

TEST_F(FormulaStoreTest, TooFewOperandsFailTheLoad) {
  struct Case {
    FormulaStore store;
    const char* name;
    std::string code;
    const char* message;
  };
  // Each row is one operand short of what its token takes: 0x10 needs two and finds one, 0x16
  // needs three and finds two, and an end tag needs one and finds an empty stack. Unlike surplus
  // operands, missing ones end the load.
  const Case cases[] = {
      {FormulaStore::itemscode, "itemscode", bytes({0}), "end tag with no operand on the stack\r\n"},
      {FormulaStore::itemscode, "itemscode", bytes({7, 1, 0x10, 0}),
       "too few operands for operator + (2 needed, 1 on the stack)\r\n"},
      {FormulaStore::itemscode, "itemscode", bytes({0x15, 0}),
       "too few operands for operator - (1 needed, 0 on the stack)\r\n"},
      {FormulaStore::itemscode, "itemscode", bytes({2, 0}),
       "too few operands for operator ( (1 needed, 0 on the stack)\r\n"},
      {FormulaStore::itemscode, "itemscode", bytes({7, 1, 7, 2, 0x16, 0}),
       "too few operands for operator ?: (3 needed, 2 on the stack)\r\n"},
      {FormulaStore::itemscode, "itemscode", bytes({7, 1, 1, 0, 0}),
       "too few arguments for function min (2 needed, 1 on the stack)\r\n"},
      {FormulaStore::skillscode, "skillscode", bytes({7, 1, 7, 2, 1, 6, 0}),
       "too few arguments for function sklvl (3 needed, 2 on the stack)\r\n"},
  };
  for (const Case& c : cases) {
    reset_formula_stores();
    const Loaded loaded = load(c.store, c.name, c.code);
    EXPECT_EQ(loaded.result, 0) << c.message;
    EXPECT_TRUE(contains(loaded.log, c.message)) << loaded.log;
    EXPECT_TRUE(contains(loaded.log, std::string("parsing ") + c.name + ".bin failed!\r\n"));
  }
}

TEST_F(FormulaStoreTest, FailureDropsTheThreeNewestFormulas) {
  // Five formulas of three bytes each start at 0, 3, 6, 9 and 12; then function 9, which is
  // unknown, fails the load. Formulas 5, 4 and 3 are dropped, newest first, while 1 and 2 keep
  // answering at 0 and 3. No listing is written even so.
  const Loaded failed = load_items(bytes({7, 1, 0, 7, 2, 0, 7, 3, 0, 7, 4, 0, 7, 5, 0, 1, 9}));
  EXPECT_EQ(failed.result, 0);
  const size_t five = failed.log.find("last expression: 5\r\n");
  const size_t four = failed.log.find("last expression: 4\r\n");
  const size_t three = failed.log.find("last expression: 3\r\n");
  // Only this position needs the check. If 5 or 4 were missing, its npos would be the largest
  // size_t and fail a comparison below, whereas a missing 3 would let them pass.
  ASSERT_NE(three, std::string::npos) << failed.log;
  EXPECT_LT(five, four);
  EXPECT_LT(four, three);
  EXPECT_FALSE(contains(failed.log, "last expression: 2"));
  EXPECT_EQ(failed.listing, "");
  EXPECT_EQ(item_text(0), "1");
  EXPECT_EQ(item_text(3), "2");
  EXPECT_EQ(item_text(6), std::nullopt);
  // What remains counts as loaded.
  const Loaded later = load_again(FormulaStore::itemscode, "itemscode");
  EXPECT_EQ(later.result, 1);
  EXPECT_EQ(later.log, "");
}

TEST_F(FormulaStoreTest, CalcReferencesUseTheStoresCalcList) {
  fill_list(List::skillcalc, {"sc0", "sc1", "sc2"});
  fill_list(List::misscalc, {"mc0", "mc1", "mc2"});
  for (const StoreName& s : kStores) {
    // Tag 4 takes a one-byte index into a calc list, so this code adds entry 2 and entry 1. Only
    // misscode reads misscalc; the other three read skillcalc. Each pass loads a different store,
    // so no reset is needed.
    const Loaded loaded = load(s.store, s.name, bytes({4, 2, 4, 1, 0x10, 0}));
    ASSERT_EQ(loaded.result, 1) << s.name << "\n" << loaded.log;
    const char* expected = s.store == FormulaStore::misscode ? "mc2+mc1" : "sc2+sc1";
    EXPECT_EQ(formula_text_at(s.store, 0), expected) << s.name;
  }
}

TEST_F(FormulaStoreTest, CalcReferenceOutsideTheListFailsTheLoad) {
  // With one entry, index 0 is the only valid one. The bad reference in the next load is a whole
  // formula by itself, so the failure shows up when the formula is saved and not in an operator.
  fill_list(List::skillcalc, {"sc0"});
  const Loaded alone = load_items(bytes({4, 1, 0}));
  EXPECT_EQ(alone.result, 0);
  EXPECT_TRUE(contains(alone.log, "unknown skill calc\r\n"));
  EXPECT_TRUE(contains(alone.log, "save expression fail\r\n"));

  // misscalc was never filled, so even index 0 is outside it. The operator that takes the failed
  // operand fails in turn.
  const Loaded operand = load(FormulaStore::misscode, "misscode", bytes({4, 0, 7, 1, 0x10, 0}));
  EXPECT_EQ(operand.result, 0);
  EXPECT_TRUE(reports_error(operand.log, "misscode", "unknown miss calc\r\n")) << operand.log;
  EXPECT_TRUE(contains(operand.log, "operater + fail\r\n"));
  EXPECT_TRUE(contains(operand.log, "proc operater 10 fail\r\n"));

  // The number after "fail" tells which operand was bad: the second one here, the third in the ?:
  // below.
  const Loaded second = load(FormulaStore::skillscode, "skillscode", bytes({7, 1, 4, 3, 0x11, 0}));
  EXPECT_TRUE(contains(second.log, "operater - fail 2\r\n"));
  const Loaded third = load(FormulaStore::skilldesccode, "skilldesccode", bytes({7, 1, 7, 2, 4, 3, 0x16, 0}));
  EXPECT_TRUE(reports_error(third.log, "skilldesccode", "operater : fail 3\r\n")) << third.log;
}

TEST_F(FormulaStoreTest, FailedCallArgumentFailsTheLoad) {
  // The second argument of max refers to an entry of an empty list. The call fails with it and is
  // then reported as "unknown tag2 1", although function 1 is known to this store.
  const Loaded loaded = load(FormulaStore::skillscode, "skillscode", bytes({7, 1, 4, 9, 1, 1, 0}));
  EXPECT_EQ(loaded.result, 0);
  EXPECT_TRUE(contains(loaded.log, "unknown skill calc\r\n"));
  EXPECT_TRUE(contains(loaded.log, "operater , fail 2\r\n"));
  EXPECT_TRUE(contains(loaded.log, "unknown tag2 1\r\n07 01 04 09 01 01 \r\n"));
}

// The skill stores' functions, with the wording each store gives a refused or unresolved argument.
TEST_F(FormulaStoreTest, SkillStoreFunctionsPerStore) {
  fill_list(List::skills, {"sk0", "sk1", "sk2"});
  // "A" and "B" sit at 0 and 5, and "X" at 3 of misscalc, so the expected texts show which list
  // was used. misscalc has no entry 5, so a "B" in misscode's text can only come from skillcalc.
  fill_list(List::skillcalc, {"A", "sc1", "sc2", "sc3", "sc4", "B"});
  fill_list(List::missiles, {"ml0", "ml1", "ml2"});
  fill_list(List::misscalc, {"mc0", "mc1", "mc2", "X"});
  fill_list(List::itemstatcost, {"is0", "is1"});
  struct Case {
    std::string code;
    const char* text;
    const char* miss_message;   // misscode
    const char* skill_message;  // skillscode and skilldesccode
  };
  // In these stores function 3 is skill, 4 is miss, 5 is stat and 6 is sklvl. The first row pushes
  // 2 and 3 and calls miss, giving 'ml2' and X. A plain constant outside its list is reported as
  // not found; a computed argument such as -1 is reported as unknown and never looked up. Both are
  // written as they stand, and the load succeeds.
  const Case cases[] = {
      {bytes({7, 2, 7, 3, 1, 4, 0}), "miss('ml2'.X)", "", ""},
      {bytes({7, 1, 7, 0, 7, 5, 1, 6, 0}), "sklvl('sk1'.A.B)", "", ""},
      {bytes({7, 1, 7, 5, 1, 3, 0}), "skill('sk1'.B)", "", ""},
      {bytes({7, 1, 7, 2, 1, 5, 0}), "stat('is1'.mod)", "", ""},
      {bytes({7, 1, 7, 0, 1, 1, 0}), "max(1,0)", "", ""},
      // A calc reference as a narrow argument is refused and written as its calc code.
      {bytes({4, 2, 7, 0, 1, 3, 0}), nullptr, "unknown miss arg 1\r\n", "unknown skill arg 1\r\n"},
      {bytes({7, 1, 4, 1, 1, 3, 0}), nullptr, "unknown miss arg 1\r\n", "unknown skill arg 1\r\n"},
      {bytes({7, 9, 7, 0, 1, 3, 0}), "skill(9.A)", "not found miss 9\r\n", "not found skill 9\r\n"},
      {bytes({7, 1, 7, 9, 1, 3, 0}), "skill('sk1'.9)", "not found misscalc 9\r\n", "not found skillcalc 9\r\n"},
      // miss, sklvl: the same wording in every store.
      {bytes({7, 7, 7, 0, 1, 4, 0}), "miss(7.mc0)", "not found miss 7\r\n", "not found miss 7\r\n"},
      {bytes({7, 0, 7, 8, 1, 4, 0}), "miss('ml0'.8)", "not found misscalc 8\r\n", "not found misscalc 8\r\n"},
      {bytes({7, 1, 7, 1, 0x15, 1, 4, 0}), "miss('ml1'.-1)", "unknown miss arg 1\r\n", "unknown miss arg 1\r\n"},
      {bytes({7, 9, 7, 0, 7, 0, 1, 6, 0}), "sklvl(9.A.A)", "not found skill 9\r\n", "not found skill 9\r\n"},
      {bytes({7, 1, 7, 0, 7, 9, 1, 6, 0}), "sklvl('sk1'.A.9)", "not found skillcalc 9\r\n",
       "not found skillcalc 9\r\n"},
      {bytes({7, 1, 7, 0, 0x15, 7, 0, 1, 6, 0}), "sklvl('sk1'.-0.A)", "unknown skillcalc arg 1\r\n",
       "unknown skillcalc arg 1\r\n"},
      {bytes({7, 1, 0x15, 7, 0, 7, 0, 1, 6, 0}), "sklvl(-1.A.A)", "unknown skill arg 1\r\n", "unknown skill arg 1\r\n"},
      // stat: the stores word it differently.
      {bytes({7, 1, 7, 3, 1, 5, 0}), "stat('is1'.3)", "invalide itemstatcost 3\r\n07 01 07 03 01 05 \r\n",
       "invalid itemstatcost 3\r\n07 01 07 03 01 05 \r\n"},
      {bytes({7, 4, 7, 0, 1, 5, 0}), "stat(4.accr)", "not found itemstatcost 4\r\n", "not found itemstatcost 4\r\n"},
      {bytes({7, 1, 0x15, 7, 0, 1, 5, 0}), "stat(-1.accr)", "unknown miss arg 1\r\n07 01 15 07 00 01 05 \r\n",
       "unknown skill arg 1-ff\r\n07 01 15 07 00 01 05 \r\n"},
      {bytes({7, 1, 7, 0, 0x15, 1, 5, 0}), "stat('is1'.-0)", "unknown miss arg 1\r\n", "unknown skill arg 1\r\n"},
  };
  for (const Case& c : cases) {
    // itemscode is left out because its function numbers differ: 3 is stat there, and 4 is
    // unknown.
    for (const StoreName& s : {kStores[1], kStores[2], kStores[3]}) {
      reset_formula_stores();
      const Loaded loaded = load(s.store, s.name, c.code);
      ASSERT_EQ(loaded.result, 1) << s.name << "\n" << loaded.log;
      const bool miss = s.store == FormulaStore::misscode;
      std::string text = c.text != nullptr ? c.text : "";
      // The two rows without a text differ by store, and their second code byte tells them apart:
      // it is 2 in {4, 2, 7, 0, ...} and 1 in {7, 1, 4, 1, ...}.
      if (c.text == nullptr) {
        // The refused argument is written plainly: entry 2 or 1 of the store's calc list.
        text = c.code[1] == 2 ? (miss ? "skill(mc2.A)" : "skill(sc2.A)")
                              : (miss ? "skill('sk1'.mc1)" : "skill('sk1'.sc1)");
      }
      EXPECT_EQ(formula_text_at(s.store, 0), text) << s.name;
      const std::string message = miss ? c.miss_message : c.skill_message;
      if (message.empty()) {
        EXPECT_FALSE(contains(loaded.log, "[error]")) << s.name << " " << text << "\n" << loaded.log;
      } else {
        EXPECT_TRUE(reports_error(loaded.log, s.name, message)) << s.name << " " << text << "\n" << loaded.log;
      }
    }
  }
}

TEST_F(FormulaStoreTest, SkillscodeCalcAsSkillKey) {
  fill_list(List::skillcalc, {"A", "sc1", "sc2"});
  const Loaded loaded = load(FormulaStore::skillscode, "skillscode", bytes({4, 2, 7, 0, 1, 3, 0}));
  ASSERT_EQ(loaded.result, 1);
  EXPECT_TRUE(contains(loaded.log, "unknown skill arg 1\r\n"));
  // A refused argument is not looked up afterwards, so one fault must not bring a second report.
  EXPECT_FALSE(contains(loaded.log, "not found skill"));
  EXPECT_EQ(formula_text_at(FormulaStore::skillscode, 0), "skill(sc2.A)");
}

TEST_F(FormulaStoreTest, StoresKeepTheirOwnFormulas) {
  for (const StoreName& s : kStores) {
    // The name lengths 9, 8, 10 and 13 all differ, so each store holds a constant of its own, and
    // a mix-up between stores would change a text.
    std::string code = bytes({7, static_cast<int>(std::string_view(s.name).size()), 0});
    ASSERT_EQ(load(s.store, s.name, code).result, 1);
  }
  // A separate loop, so that all four stores are loaded before the first is checked and a later
  // load that overwrote an earlier store would show.
  for (const StoreName& s : kStores) {
    EXPECT_EQ(formula_text_at(s.store, 0), std::to_string(std::string_view(s.name).size()));
    EXPECT_EQ(fixture::read_file(tree.output_dir / (std::string(s.name) + ".txt")).substr(0, 2), "0\t");
  }
}

TEST_F(FormulaStoreTest, MissingFileFailsTheLoad) {
  // No misscode.bin was added to this test's tree, so the read itself fails.
  const Loaded loaded = load_again(FormulaStore::misscode, "misscode");
  EXPECT_EQ(loaded.result, 0);
  EXPECT_TRUE(contains(loaded.log, "start parsing misscode.bin\r\n"));
  EXPECT_TRUE(reports_error(loaded.log, "misscode", "failed to read bin\r\n")) << loaded.log;
  // The closing report names the file in its message.
  EXPECT_TRUE(contains(loaded.log, "\r\n\tparsing misscode.bin failed!\r\n")) << loaded.log;
}

// The offset index answers exactly what walking the formulas and adding up their code lengths
// answers, for every offset of a file of many formulas of different lengths.
TEST_F(FormulaStoreTest, OffsetIndexAgreesWithTheWalk) {
  std::string file;
  std::vector<std::pair<uint32_t, std::string>> starts;
  for (int k = 0; k < 3000; ++k) {
    // The offset is taken before the formula's bytes are added, so it is where the formula will
    // start. For k = 0 every branch below applies and the formula is 2 + 4 + 1 + 12 + 1 = 20 bytes
    // long, so the next starts at 20.
    starts.emplace_back(static_cast<uint32_t>(file.size()), std::to_string(k % 100));
    file += bytes({7, k % 100});
    if (k % 3 == 0) file += bytes({8, 0, 0, 0x10});   // + 0
    if (k % 7 == 0) file += bytes({200});              // an unknown tag, counted in the length
    if (k % 11 == 0) file += bytes({9, 0, 0, 0, 0, 0x12, 9, 1, 0, 0, 0, 0x10});
    file += bytes({0});
    std::string& text = starts.back().second;
    if (k % 3 == 0) text += "+0";
    // A sum must be enclosed before it is multiplied, a lone constant not: k = 0 gives "(0+0)*0+1"
    // and k = 11 gives "11*0+1".
    if (k % 11 == 0) text = (k % 3 == 0 ? "(" + text + ")" : text) + "*0+1";
  }
  const Loaded loaded = load_items(file);
  ASSERT_EQ(loaded.result, 1);
  // Every offset up to past the end: a formula's start gives its text, any other gives none.
  size_t next = 0;
  for (uint32_t offset = 0; offset <= file.size() + 2; ++offset) {
    const auto text = item_text(offset);
    if (next < starts.size() && starts[next].first == offset) {
      ASSERT_EQ(text, starts[next].second) << offset;
      ++next;
    } else {
      ASSERT_EQ(text, std::nullopt) << offset;
    }
  }
  // next moves on only when a start has answered with its text, so this shows that the walk
  // reached all 3000 starts.
  EXPECT_EQ(next, starts.size());
}

TEST_F(FormulaStoreTest, LargeFormulasAndFilesLoadWhole) {
  // One formula summing 4000 constants from the left: deeper than 500 operands, more than
  // 10 240 code bytes and a text of more than 10 240 characters; then 6000 small formulas.
  constexpr int kTerms = 4000;
  // 0x3039 is 12345, stored lowest byte first. The formula takes 5 bytes for the first constant, 6
  // for each of the 3999 others with its plus, and an end tag: 24000 in all.
  std::string big = bytes({9, 0x39, 0x30, 0, 0});  // 12345
  for (int k = 1; k < kTerms; ++k) big += bytes({9, 0x39, 0x30, 0, 0, 0x10});
  big += bytes({0});
  // Each sum but the last is enclosed by the next one. Three terms would give
  // "(12345+12345)+12345", one pair of parentheses, so 4000 terms need 3998.
  std::string expected(kTerms - 2, '(');
  expected += "12345+12345";
  for (int k = 2; k < kTerms; ++k) expected += ")+12345";
  // And one that nests from the right: 4000 operands on the stack at once.
  std::string deep;
  for (int k = 0; k < kTerms; ++k) deep += bytes({7, 1});
  // All the operators come after all the operands, so the first one joins the last two constants
  // and the result nests to the right: three terms would read "1*(1*1)".
  for (int k = 1; k < kTerms; ++k) deep += bytes({0x12});
  deep += bytes({0});
  std::string nested = "1";
  for (int k = 2; k < kTerms; ++k) nested += "*(1";
  nested += "*1" + std::string(kTerms - 2, ')');
  std::string file = big + deep;
  // k % 128 stays within 0 to 127, as tag 7 would read a larger byte as a negative number.
  for (int k = 0; k < 6000; ++k) file += bytes({7, k % 128, 0});
  const Loaded loaded = load_items(file);
  ASSERT_EQ(loaded.result, 1);
  EXPECT_TRUE(contains(loaded.log, "success with 6002 lines!\r\n"));
  const auto first = item_text(0);
  ASSERT_TRUE(first.has_value());
  // Compared through EXPECT_TRUE, so a mismatch prints the length and not two texts of nearly
  // 32000 characters.
  EXPECT_TRUE(*first == expected) << first->size() << " characters";
  const auto second = item_text(static_cast<uint32_t>(big.size()));
  ASSERT_TRUE(second.has_value());
  EXPECT_TRUE(*second == nested) << second->substr(0, 40) << "..." << second->substr(second->size() - 40);
  const auto after = static_cast<uint32_t>(big.size() + deep.size());
  EXPECT_EQ(item_text(after), "0");
  // The small formulas are three bytes each, so the last starts 3 * 5999 bytes after the first.
  // Its constant is 111.
  EXPECT_EQ(item_text(after + 3 * 5999), std::to_string(5999 % 128));
}

}  // namespace

TEST_F(FormulaStoreTest, HundredThousandNestedNegationsLoadInLinearTime) {
  // The finished text has 299999 characters. Rebuilding it whole at each negation would copy about
  // 15 thousand million characters, so a loader that does so makes this test crawl.
  constexpr int kDepth = 100000;
  std::string file = bytes({7, 1});
  for (int k = 0; k < kDepth; ++k) file += bytes({0x15});
  file += bytes({0});
  const Loaded loaded = load_items(file);
  ASSERT_EQ(loaded.result, 1);
  const auto text = item_text(0);
  ASSERT_TRUE(text.has_value());
  // -(-(...-(-1)...)): a negation of a negation is enclosed.
  std::string expected;
  // The innermost negation is "-1" without parentheses, and each of the other 99999 adds "-(" in
  // front and ")" behind.
  for (int k = 1; k < kDepth; ++k) expected += "-(";
  expected += "-1" + std::string(kDepth - 1, ')');
  EXPECT_TRUE(*text == expected) << text->substr(0, 40);
}
