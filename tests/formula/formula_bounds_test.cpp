// Bounds of the formula loader on hostile files: the run log grows with the file, never with
// its square, however many faults one formula holds.
#include <gtest/gtest.h>

#include <string>

#include "base/log.h"
#include "base/registry.h"
#include "formula/formula_store.h"
#include "lookups/code_list.h"
#include "support/fixture.h"

namespace fs = std::filesystem;

namespace {

size_t occurrences(const std::string& text, std::string_view part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

class FormulaBoundsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::reset_program_state();
    for (const char* dependency : {"skills", "skillcalc", "itemstatcost", "missiles", "misscalc"}) {
      set_phase_reached(module_index(dependency), 1);
    }
    fs::create_directory(tree.output_dir);
  }
  void TearDown() override { fixture::reset_program_state(); }

  // Loads the file as itemscode.bin; the run log.
  std::string load_items(const std::string& file, int expected_result) {
    tree.add_bin("itemscode", file);
    const fs::path log_path = tree.root / "log.txt";
    log_open(log_path.string());
    const RunDirs dirs{tree.template_dir.string(), tree.bin_dir.string(), tree.output_dir.string()};
    EXPECT_EQ(load_formula_store(FormulaStore::itemscode, dirs), expected_result);
    log_close();
    return fixture::read_file(log_path);
  }

  fixture::RunTree tree;
};

}  // namespace

// Each case is one formula of many faults whose reports used to show the code read so far,
// each time. The code bytes are now shown by the first report of the formula only.
TEST_F(FormulaBoundsTest, ManyFaultsInOneFormulaShowItsCodeOnce) {
  constexpr int kFaults = 3000;
  struct Case {
    const char* what;
    std::string file;
    std::string message;
  };
  std::string unknown_tags("\x07\x01", 2);
  unknown_tags += std::string(kFaults, '\x30');
  unknown_tags += '\0';
  // stat(1.3), whose mode 3 is none of accr, base and mod, kFaults times, joined by min().
  std::string unresolved;
  for (int k = 0; k < kFaults; ++k) unresolved += std::string("\x07\x01\x07\x03\x01\x03", 6);
  for (int k = 1; k < kFaults; ++k) unresolved += std::string("\x01\x00", 2);
  unresolved += '\0';
  // kFaults + 1 operands left at the end tag.
  std::string leftovers;
  for (int k = 0; k <= kFaults; ++k) leftovers += std::string("\x07\x01", 2);
  leftovers += '\0';
  const Case cases[] = {
      {"unknown tags", unknown_tags, "unknown tag 48\r\n"},
      {"stat modes not resolved", unresolved, "invalid itemstatcost 3\r\n"},
      {"operands left over", leftovers, "invalid expression\r\n"},
  };
  for (const Case& c : cases) {
    fixture::reset_program_state();
    for (const char* dependency : {"skills", "skillcalc", "itemstatcost", "missiles", "misscalc"}) {
      set_phase_reached(module_index(dependency), 1);
    }
    const std::string log = load_items(c.file, 1);
    EXPECT_EQ(occurrences(log, c.message), static_cast<size_t>(kFaults)) << c.what;
    // The formula's code, as far as the first fault, once; nothing near the square of the file.
    EXPECT_LT(log.size(), 100 * c.file.size()) << c.what;
    EXPECT_NE(log.find("parsing itemscode.bin success with 1 lines!\r\n"), std::string::npos) << c.what;
  }
}

// The next formula's first fault shows its own code again.
TEST_F(FormulaBoundsTest, EachFormulaShowsItsOwnCode) {
  const std::string log = load_items(std::string("\x07\x01\x30\x30\x00\x07\x02\x31\x00", 9), 1);
  EXPECT_NE(log.find("unknown tag 48\r\n07 01 30 \r\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("07 01 30 30 \r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("unknown tag 49\r\n07 02 31 \r\n"), std::string::npos) << log;
}
