/*
 * Feeds three hand-built 12-byte records to the montype conversion and compares the tables it
 * writes. Both tests share the header and the records, so their expected tables differ where later
 * phases change a cell. One test runs the whole program on a tree; the other calls phase 1 alone
 * and then reads the code list it filled.
 */
#include <gtest/gtest.h>

#include "support/in_process.h"

using fixture::Bin;
using fixture::RunTree;
using fixture::table;
using fixture::contains;
using fixture::InProcessRun;

namespace {

const std::vector<std::string> kHeader = {"type", "equiv1", "equiv2", "equiv3", "strsing", "strplur", "*eol"};

Bin three_types() {
  Bin bin(12);
  bin.record().u16(2, 1).u16(4, 2).u16(6, 3).u16(8, 5).u16(10, 6);  // equiv3 is the record count
  // 0xBEEF at offset 0 belongs to no column of the header and appears in neither expected table.
  bin.record().u16(0, 0xBEEF).u16(2, 0);
  bin.record().u16(2, 0xFFFF);
  return bin;
}

}  // namespace

// Type 0 is a type too: a zero equiv field names mt0.
TEST(MontypeModule, KeysByPositionAndEquivalentTypes) {
  RunTree tree;
  tree.add_template("montype",
                    table({kHeader, {"undead", "x", "", "", "", "", "1"}, {"demon", "", "", "", "", "", "1"}}));
  tree.add_bin("montype", three_types().bytes());
  const std::string monname = table({{"monster name", "code"}, {"Fallen", "fa"}});
  tree.add_template("monname", monname);
  const auto run = fixture::run_tree(tree, {"-file", "montype"});
  EXPECT_EQ(run.exit_status, 0) << run.console;
  // Equiv fields are positions in this same table: 1 becomes mt1, while 3 and 0xFFFF lie past the
  // three records and leave blanks.
  EXPECT_EQ(tree.output("montype"), table({kHeader,
                                           {"mt0", "mt1", "mt2", "", "", "", "0"},
                                           {"mt1", "mt0", "mt0", "mt0", "", "", "0"},
                                           {"mt2", "", "mt0", "mt0", "", "", "0"}}));
  // monname has a template but no bin file, and its text comes out unchanged.
  EXPECT_EQ(tree.output("monname"), monname);
  EXPECT_FALSE(contains(run.console, "Unknown Field"));
}

TEST(MontypeModule, PhaseOneShowsIndexesAndFillsTheList) {
  RunTree tree;
  tree.add_template("montype", table({kHeader}));
  tree.add_bin("montype", three_types().bytes());
  InProcessRun run(tree);
  ASSERT_EQ(run.phase("montype", 1), 1);
  // Phase 1 writes a zero as a blank, although the full run turns the same zero into mt0.
  EXPECT_EQ(tree.output("montype"), table({kHeader,
                                           {"mt0", "1", "2", "3", "5", "6", "0"},
                                           {"mt1", "", "", "", "", "", "0"},
                                           {"mt2", "65535", "", "", "", "", "0"}}));
  const CodeList& list = code_list(List::montype);
  EXPECT_EQ(list.count(), 3U);
  EXPECT_EQ(list.at(2).value_or("none"), "mt2");
  EXPECT_FALSE(list.at(3).has_value());
}
