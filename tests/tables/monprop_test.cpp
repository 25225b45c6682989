/*
 * Builds binary property sets and checks the text table made from them. A helper works out the
 * column offsets, so the first test can fill each listed field and predict its cell. The second
 * test stops after phase 1 to see raw indexes, then runs phase 5 on the same state, where prop
 * cells turn into names from the properties list.
 */
#include <gtest/gtest.h>

#include "support/in_process.h"

using fixture::Bin;
using fixture::RunTree;
using fixture::table;
using fixture::fill_list;
using fixture::ProviderRun;
using fixture::InProcessRun;

namespace {

// Every column of the property-set record with its offset, in record order.
std::vector<std::pair<std::string, uint32_t>> all_columns() {
  std::vector<std::pair<std::string, uint32_t>> columns = {{"Id", 0}};
  // Each difficulty takes 6 * 4 fields of 4 bytes, 96 bytes in all, so the blocks start at 4, 100
  // and 196 and the chance bytes follow at 292.
  uint32_t offset = 4;
  for (const char* difficulty : {"", " (N)", " (H)"}) {
    for (int n = 1; n <= 6; ++n) {
      for (const char* field : {"prop", "par", "min", "max"}) {
        columns.emplace_back(field + std::to_string(n) + difficulty, offset);
        offset += 4;
      }
    }
  }
  for (const char* difficulty : {"", " (N)", " (H)"}) {
    for (int n = 1; n <= 6; ++n) columns.emplace_back("chance" + std::to_string(n) + difficulty, offset++);
  }
  return columns;
}

}  // namespace

TEST(MonpropModule, EveryColumnReadsItsOwnField) {
  const auto columns = all_columns();
  ASSERT_EQ(columns.size(), 91U);
  ASSERT_EQ(columns.back().second, 309U);
  std::vector<std::string> header;
  std::vector<std::string> expected;
  Bin bin(312);
  bin.record();
  for (const auto& [name, offset] : columns) {
    header.push_back(name);
    if (name.rfind("chance", 0) == 0) {
      // Offsets 292 to 309 don't fit in a byte; minus 200 they become 92 to 109, still different
      // for each chance column, so reading the wrong chance byte shows.
      bin.u8(offset, static_cast<uint8_t>(offset - 200));
      expected.push_back(std::to_string(offset - 200));
    } else if (name.rfind("prop", 0) == 0) {
      bin.u32(offset, 0);  // the first property
      expected.push_back("firstprop");
    } else {
      bin.i32(offset, static_cast<int32_t>(offset));
      expected.push_back(name == "Id" ? "mp0" : std::to_string(offset));
    }
  }
  header.push_back("*eol");
  expected.push_back("0");
  RunTree tree;
  tree.add_template("monprop", table({header}));
  tree.add_bin("monprop", bin.bytes());
  InProcessRun run(tree);
  fill_list(List::properties, {"firstprop"}, ProviderRun::done);
  ASSERT_EQ(run.phases("monprop"), 1);
  EXPECT_EQ(tree.output("monprop"), table({header, expected}));
  EXPECT_FALSE(fixture::contains(run.log(), "Unknown Field"));
}

TEST(MonpropModule, KeysFromTheIdAndUnresolvedProperties) {
  const std::vector<std::string> header = {"Id", "prop1", "par1", "prop1 (N)", "prop1 (H)", "prop2", "*eol"};
  RunTree tree;
  tree.add_template("monprop", table({header, {"x", "", "", "", "", "", "kept"}}));
  Bin bin(312);
  bin.record().u32(0, 7).i32(4, -1).i32(8, -1).i32(100, -1).i32(196, 1).i32(20, 2);
  // Fields left unset are zero: phase 1 prints them as empty cells, but phase 5 reads the prop
  // ones as index 0 and prints fire.
  bin.record().u32(0, 3).i32(4, 1);
  tree.add_bin("monprop", bin.bytes());
  InProcessRun run(tree);
  fill_list(List::properties, {"fire", "cold"}, ProviderRun::done);
  ASSERT_EQ(run.phase("monprop", 1), 1);
  // Phase 1: indexes as numbers, the template's *eol cell.
  EXPECT_EQ(tree.output("monprop"),
            table({header, {"mp7", "-1", "-1", "-1", "1", "2", "kept"}, {"mp3", "1", "", "", "", "", ""}}));
  // Keys sit at the record's position, not at its Id: the record with Id 7 comes first and is
  // entry 0.
  EXPECT_EQ(code_list(List::monprop).at(0).value_or(""), "mp7");
  EXPECT_EQ(code_list(List::monprop).at(1).value_or(""), "mp3");
  ASSERT_EQ(run.phase("monprop", 5), 1);
  // -1 never resolves; par keeps its number; index 2 is past the list; 0 is the first property.
  EXPECT_EQ(tree.output("monprop"),
            table({header, {"mp7", "", "-1", "", "cold", "", "0"}, {"mp3", "cold", "", "fire", "fire", "fire", "0"}}));
}
