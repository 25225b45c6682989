// The string tables: loading the three key files and turning string indexes back into keys.
#include "lookups/strings.h"

#include <gtest/gtest.h>

#include "base/log.h"
#include "support/in_process.h"

using fixture::contains;
using fixture::RunTree;
namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

using Key = std::optional<std::string_view>;

// n lines "<prefix><i>\t<text>" with "\r\n" line ends.
std::string key_file(std::string_view prefix, int lines) {
  std::string text;
  // The key is the part before the tab, so line i yields prefix and number, such as "s4999" for
  // the last of 5000 lines.
  for (int i = 0; i < lines; ++i) text += std::string(prefix) + std::to_string(i) + "\tText of line\r\n";
  return text;
}

struct Loaded {
  int result;
  std::string log;
};

// Calls the loader directly, without the module registry. The output directory must exist first
// because loading also copies the key files there, and the log is closed before it is read back.
Loaded load(const RunTree& tree) {
  fs::create_directories(tree.output_dir);
  const fs::path log_path = tree.root / "log.txt";
  log_open(log_path.string());
  RunDirs dirs{tree.template_dir.string(), tree.bin_dir.string(), tree.output_dir.string()};
  const int result = load_string_tables(dirs);
  log_close();
  return {result, fixture::read_file(log_path)};
}

}  // namespace

TEST(StringTables, IndexRanges) {
  RunTree tree;
  tree.add_template("string", key_file("s", 5000));
  tree.add_template("patchstring", key_file("p", 8));
  tree.add_template("expansionstring", key_file("e", 3));
  const Loaded loaded = load(tree);
  ASSERT_EQ(loaded.result, 1);
  EXPECT_TRUE(contains(loaded.log, "5000 string\r\n8 patchstring\r\n3 expansionstring\r\n"));

  const std::pair<uint32_t, Key> cases[] = {
      {0, "s0"},          {4999, "s4999"},   {5000, std::nullopt}, {9999, std::nullopt},
      {10000, "p0"},      {10005, "p5"},     {10008, std::nullopt}, {19999, std::nullopt},
      {20000, "e0"},      {20002, "e2"},     {20003, std::nullopt}, {65534, std::nullopt},
      {65535, std::nullopt}, {70000, std::nullopt},
  };
  for (const auto& [index, key] : cases) {
    EXPECT_EQ(string_key_at(index), key) << index;
    EXPECT_EQ(string_key_at_filtered(index), key) << index;
  }
}

// string_key_at drops only the key named in its second argument, whereas string_key_at_filtered
// always drops "dummy" and "x". The match is on the whole key and its case, so "Dummy" and "xx"
// pass. The rule holds for all three files, as the indexes 10000 and 20000 show.
TEST(StringTables, ExcludedAndFilteredKeys) {
  RunTree tree;
  tree.add_template("string", "dummy\tnothing\r\nx\tan x\r\nDummy\tcase\r\nxx\ttwo\r\n");
  tree.add_template("patchstring", "dummy\t\r\n");
  tree.add_template("expansionstring", "x\r\n");
  ASSERT_EQ(load(tree).result, 1);
  EXPECT_EQ(string_key_at(0, "dummy"), std::nullopt);
  EXPECT_EQ(string_key_at(0), Key("dummy"));
  EXPECT_EQ(string_key_at_filtered(0), std::nullopt);
  EXPECT_EQ(string_key_at(1), Key("x"));
  EXPECT_EQ(string_key_at(1, "dummy"), Key("x"));
  EXPECT_EQ(string_key_at_filtered(1), std::nullopt);
  EXPECT_EQ(string_key_at_filtered(2), Key("Dummy"));
  EXPECT_EQ(string_key_at_filtered(3), Key("xx"));
  EXPECT_EQ(string_key_at(10000, "dummy"), std::nullopt);
  EXPECT_EQ(string_key_at_filtered(20000), std::nullopt);
  EXPECT_EQ(string_key_at(20000), Key("x"));
}

TEST(StringTables, DescBlankMarksTheConsoleOnly) {
  RunTree tree;
  tree.add_template("string", "a\t1\r\nb\t2\r\nDescBlank\t\r\n");
  tree.add_template("patchstring", "");
  tree.add_template("expansionstring", "DescBlank\tx\r\n");
  ASSERT_EQ(load(tree).result, 1);
  const fs::path log_path = tree.root / "lookup-log.txt";
  log_open(log_path.string());
  // Only the three lookups run while stdout is captured, so the console text can be compared
  // exactly.
  testing::internal::CaptureStdout();
  const Key key = string_key_at(2);
  const Key expansion = string_key_at(20000);
  const Key filtered = string_key_at_filtered(2);
  const std::string console = testing::internal::GetCapturedStdout();
  log_close();
  EXPECT_EQ(key, Key("DescBlank"));
  EXPECT_EQ(expansion, Key("DescBlank"));
  EXPECT_EQ(filtered, Key("DescBlank"));
  // Two marks for three lookups: string_key_at prints one with the full index, 20000 included, and
  // the filtered lookup of index 2 prints none. The log was open all the while and must stay
  // empty.
  EXPECT_EQ(console, "\r\n======2======\r\n\r\n======20000======\r\n");
  EXPECT_EQ(fixture::read_file(log_path), "");
}

// The files load in the order string, patchstring, expansionstring, and the first one that cannot
// be opened ends the loading. What came before stays usable: string is copied and its keys can be
// looked up, while expansionstring is neither logged nor copied.
TEST(StringTables, MissingPatchstringStopsTheLoading) {
  RunTree tree;
  const std::string strings = "k0\tzero\r\nk1\tone\r\n";
  tree.add_template("string", strings);
  tree.add_template("expansionstring", key_file("e", 3));
  const Loaded loaded = load(tree);
  EXPECT_EQ(loaded.result, 0);
  const std::string path = (tree.template_dir / "patchstring.txt").string();
  EXPECT_TRUE(contains(loaded.log, "2 string\r\nfail to open " + path + "\r\n")) << loaded.log;
  EXPECT_FALSE(contains(loaded.log, "expansionstring"));
  EXPECT_EQ(tree.output("string"), strings);
  EXPECT_FALSE(fs::exists(tree.output_dir / "expansionstring.txt"));
  EXPECT_EQ(string_key_at(1), Key("k1"));
  EXPECT_EQ(string_key_at(10000), std::nullopt);
  EXPECT_EQ(string_key_at(20000), std::nullopt);
}

// Lines without a tab, long keys, lines of any length and files longer than their table.
TEST(StringTables, OddLinesKeepTheLineNumbers) {
  RunTree tree;
  const std::string long_key(100, 'k');
  const std::string huge_text(3 * 1024 * 1024, 't');
  // Six lines with the indexes 0 to 5: one without a tab, an empty one, a 100-character key that
  // is cut to 63, a text of 3 MiB, one ended by "\n" alone and a last one with no line end. Each
  // must count as exactly one line, or the later keys would shift.
  std::string strings = "no tab here\r\n\r\n" + long_key + "\ttext\r\nbig\t" + huge_text + "\r\nunix\tline\nlast\tline";
  tree.add_template("string", strings);
  tree.add_template("patchstring", key_file("p", 10005));
  tree.add_template("expansionstring", "only line without end");
  const Loaded loaded = load(tree);
  ASSERT_EQ(loaded.result, 1);
  EXPECT_TRUE(contains(loaded.log, "6 string\r\n10000 patchstring\r\n1 expansionstring\r\n")) << loaded.log;
  EXPECT_EQ(string_key_at(0), Key("no tab here"));
  EXPECT_EQ(string_key_at(1), Key(""));
  EXPECT_EQ(string_key_at(2), Key(std::string_view(long_key).substr(0, 63)));
  EXPECT_EQ(string_key_at(3), Key("big"));
  EXPECT_EQ(string_key_at(4), Key("unix"));
  EXPECT_EQ(string_key_at(5), Key("last"));
  EXPECT_EQ(string_key_at(6), std::nullopt);
  // The patchstring table stops at 10000 lines, so its last key is "p9999" at 19999, and 20000
  // already belongs to expansionstring. The copied file still has all 10005 lines.
  EXPECT_EQ(string_key_at(19999), Key("p9999"));
  EXPECT_EQ(string_key_at(20000), Key("only line without end"));
  EXPECT_EQ(tree.output("string"), strings);
  EXPECT_EQ(tree.output("patchstring"), key_file("p", 10005));
}

// A key ends at its first NUL byte, before or after the 63-character cut; the lines keep their numbers.
TEST(StringTables, KeysEndAtTheirFirstNul) {
  RunTree tree;
  const std::string long_key(70, 'k');
  // The s suffix matters: it makes strings with their full length, whereas a plain literal would
  // end at its first NUL. In the fifth line the NUL stands after the tab, so it touches neither
  // the key "tab" nor the number of the next line.
  tree.add_template("string", "a\0b\ttext\r\n\0\tnothing\r\nno tab\0\r\n"s + long_key +
                                  "\0z\ttext\r\ntab\tafter\0nul\r\nnext\r\n"s);
  tree.add_template("patchstring", "");
  tree.add_template("expansionstring", "");
  const Loaded loaded = load(tree);
  ASSERT_EQ(loaded.result, 1);
  EXPECT_TRUE(contains(loaded.log, "6 string\r\n")) << loaded.log;
  EXPECT_EQ(string_key_at(0), Key("a"));
  EXPECT_EQ(string_key_at(1), Key(""));
  EXPECT_EQ(string_key_at(2), Key("no tab"));
  EXPECT_EQ(string_key_at(3), Key(std::string_view(long_key).substr(0, 63)));
  EXPECT_EQ(string_key_at(4), Key("tab"));
  EXPECT_EQ(string_key_at(5), Key("next"));
}

// Keys read from the texts of the key files are those read from the files.
TEST(StringTables, KeysFromTextsAreTheKeysOfTheFiles) {
  const std::string texts[] = {"a\tone\r\nno tab\r\n\r\n"s + std::string(70, 'k') + "\nlast\tline", "p\0q\tx\n"s,
                               key_file("e", 3)};
  RunTree tree;
  tree.add_template("string", texts[0]);
  tree.add_template("patchstring", texts[1]);
  tree.add_template("expansionstring", texts[2]);
  ASSERT_EQ(load(tree).result, 1);
  // Covers each line of the first file and the first index past its end, then the start of the
  // other two ranges and an index beyond each.
  const uint32_t indexes[] = {0, 1, 2, 3, 4, 5, 10000, 10001, 20000, 20002, 20003};
  std::vector<std::string> kept;  // copies: the keys given are views into the tables
  for (const uint32_t index : indexes) {
    const Key key = string_key_at(index);
    // The marker keeps a missing key apart from an empty one: index 2 is an empty line and gives
    // "", index 5 has no line and gives "(none)".
    kept.push_back(key ? std::string(*key) : "(none)");
  }
  // The tables are emptied in between, so that the second round cannot pass on keys left from the
  // files.
  reset_string_tables();
  load_string_keys(texts[0], texts[1], texts[2]);
  for (size_t i = 0; i < std::size(indexes); ++i) {
    const Key key = string_key_at(indexes[i]);
    EXPECT_EQ(key ? std::string(*key) : "(none)", kept[i]) << indexes[i];
  }
}

// The module: phase 1 loads (and copies) the key files, the other phases do nothing.
TEST(StringModule, PhaseOneLoadsTheKeyFiles) {
  RunTree tree;
  tree.add_template("string", "a\r\n");
  tree.add_template("patchstring", "b\r\n");
  tree.add_template("expansionstring", "c\r\n");
  {
    // The block ends this run before the template is removed and a second run starts on the same
    // tree.
    fixture::InProcessRun run(tree);
    EXPECT_EQ(run.phases("string"), 1);
    EXPECT_EQ(string_key_at(10000), Key("b"));
  }
  for (const char* name : {"string", "patchstring", "expansionstring"}) {
    EXPECT_TRUE(fs::exists(tree.output_dir / (std::string(name) + ".txt"))) << name;
  }
  // With one key file gone, phase 1 itself must report failure; the second argument stops the run
  // at that phase.
  fs::remove(tree.template_dir / "expansionstring.txt");
  fixture::InProcessRun run(tree);
  EXPECT_EQ(run.phases("string", 1), 0);
}
