/*
 * Item codes are numbered across the weapons, armor and misc tables, and the misc table is
 * converted in several phases; the tests check both. Phase 1 of misc runs the other two item
 * modules, collects the codes and prints raw numbers. Phase 5 writes the file again with keys
 * looked up in lists, which the test has to fill before that call.
 */
#include <gtest/gtest.h>

#include "base/registry.h"
#include "support/in_process.h"
#include "tables/item_layout.h"

using fixture::Bin;
using fixture::RunTree;
using fixture::table;
using fixture::contains;
using fixture::fill_list;

namespace {

// An item table's template and .bin with one record per code.
void add_items(const RunTree& tree, std::string_view name, const std::vector<std::string>& header,
               const std::vector<std::string>& codes) {
  std::vector<std::vector<std::string>> rows = {header};
  Bin bin(kItemRecordSize);
  // Template rows and records are added together, so both files have the same number of rows. The
  // code is stored at offset 128.
  for (const std::string& code : codes) {
    rows.push_back(std::vector<std::string>(header.size(), ""));
    bin.record().text(128, code);
  }
  tree.add_template(name, table(rows));
  tree.add_bin(name, bin.bytes());
}

}  // namespace

TEST(MiscItemIndex, PhaseOneFillsAllThreeListsWeaponsFirst) {
  RunTree tree;
  add_items(tree, "weapons", {"name", "code"}, {"hax", "axe", "2ax"});
  add_items(tree, "armor", {"name", "code"}, {"cap", "skp"});
  add_items(tree, "misc", {"name", "code"}, {"elx", "hpo", "mpo", "gld"});
  fixture::InProcessRun modules(tree);
  ASSERT_EQ(modules.phase("misc", 1), 1);
  // Three weapons take 0 to 2, two armor codes 3 and 4, and four misc codes 5 to 8. Index 9 is the
  // first without an item, and nullptr marks the cases where no code is expected.
  const std::pair<uint32_t, const char*> cases[] = {
      {0, "hax"}, {2, "2ax"}, {3, "cap"}, {4, "skp"}, {5, "elx"}, {8, "gld"}, {9, nullptr}, {0xFFFFFFFF, nullptr},
  };
  for (const auto& [index, code] : cases) {
    const auto found = item_code_at(index);
    if (code == nullptr) {
      EXPECT_FALSE(found.has_value()) << index;
    } else {
      EXPECT_EQ(found, code) << index;
    }
  }
  const std::string log = modules.log();
  // Armor runs before weapons although weapons come first in the numbering, so the index can't
  // simply follow the order in which the modules ran.
  EXPECT_LT(log.find("depend armor"), log.find("depend weapons"));
  // Both ran their phase 1 only once, here.
  EXPECT_EQ(phase_reached(module_index("armor")), 1);
  EXPECT_EQ(phase_reached(module_index("weapons")), 1);
}

TEST(MiscConversion, PhaseTwoFailsWithoutTheFormulaFile) {
  RunTree tree;
  add_items(tree, "misc", {"name", "code"}, {"elx"});
  fixture::InProcessRun modules(tree);
  EXPECT_EQ(modules.phase("misc", 2), 0);
}

TEST(MiscConversion, NamesRarityAndLookups) {
  RunTree tree;
  const std::vector<std::string> header = {"name", "code", "rarity", "state", "cstate2", "stat1", "stat3",
                                           "calc1", "len", "spelldescstr", "namestr", "spellicon", "*name", "*eol"};
  std::vector<std::vector<std::string>> rows = {header};
  // Every template cell holds a t, so any cell kept from the template can be recognized in the
  // output.
  for (int i = 0; i < 5; ++i) rows.push_back(std::vector<std::string>(header.size(), "t"));
  tree.add_template("misc", table(rows));
  Bin bin(kItemRecordSize);
  // These values sit on the edges. Rarity 231 turns into 999 in phase 5 while the next record's
  // 230 stays as it is. cstate2 = 3 and stat3 = 2 are one past the ends of their lists and give
  // empty cells.
  bin.record().text(128, "elx").u8(252, 231).u16(152, 1).u16(156, 3).u16(158, 0).u16(162, 2)
      .u32(164, 0xFFFFFFFF).u32(176, 0xFFFFFFFF).u16(182, 65535).u8(308, 0xFF);
  bin.record().text(128, "hpo").u8(252, 230).u16(152, 0).u16(158, 1);
  bin.record().text(128, "mpo").u8(252, 1);
  bin.record().text(128, "rvs");
  bin.record().text(128, "key");
  tree.add_bin("misc", bin.bytes());
  fixture::InProcessRun modules(tree);
  ASSERT_EQ(modules.phase("misc", 1), 1);
  // Phase 1 keeps the template's name and *eol cells, prints numbers.
  EXPECT_TRUE(contains(tree.output("misc"),
                       "\r\nt\telx\t231\t1\t3\t\t2\t4294967295\t4294967295\t65535\t\t-1\tt\tt\r\n"));
  EXPECT_EQ(code_list(List::misc).count(), 5U);
  // The lists are filled after phase 1, which has no use for them, and before phase 5, which turns
  // the numbers into keys.
  fill_list(List::states, {"poison", "antidote", "thawing"});
  fill_list(List::itemstatcost, {"is0", "is1"});
  ASSERT_EQ(modules.phase("misc", 5), 1);
  // A zero in a state or stat column is entry 0 of its list, hence poison and is0 in records that
  // set nothing there.
  EXPECT_EQ(tree.output("misc"),
            table({header,
                   {"mi0", "elx", "999", "antidote", "", "is0", "", "", "", "", "elx", "-1", "t", "0"},
                   {"mi1", "hpo", "230", "poison", "poison", "is1", "is0", "", "", "", "hpo", "", "t", "0"},
                   {"mi2", "mpo", "1", "poison", "poison", "is0", "is0", "", "", "", "mpo", "", "t", "0"},
                   {"mi3", "rvs", "", "poison", "poison", "is0", "is0", "", "", "", "rvs", "", "t", "0"},
                   {"mi4", "key", "", "poison", "poison", "is0", "is0", "", "", "", "key", "", "t", "0"}}));
}
