/*
 * Converts two hireling records in process to check that skill and description indexes resolve
 * through lists filled before the phases run, that plain numbers print as stored, and that columns
 * reported as not used keep their template text.
 */
#include <gtest/gtest.h>

#include "support/in_process.h"

using fixture::Bin;
using fixture::RunTree;
using fixture::table;
using fixture::contains;
using fixture::fill_list;
using fixture::ProviderRun;
using fixture::InProcessRun;

TEST(HirelingModule, SkillsDescriptionsAndPlainNumbers) {
  const std::vector<std::string> header = {"Hireling", "Id",      "Shield",    "Skill1", "Skill2",       "Skill6",
                                           "Chance1",  "ChancePerLvl6", "Mode1", "LvlPerLvl6", "HireDesc", "NameFirst",
                                           "NameLast", "SubType", "WType1", "WType2", "Dmg-Min", "Exp/Lvl"};
  RunTree tree;
  tree.add_template("hireling", table({header, {"Rogue Scout", "", "", "", "", "", "", "", "", "", "", "", "", "Fire",
                                                "bow", "", "", ""}}));
  // Offset 243 plus 37 characters reaches 280, the end of the record, so this name has no
  // terminating zero and its length comes from the field's width.
  const std::string last(37, 'z');
  Bin bin(280);
  bin.record().u32(4, 1).u32(116, 2).u32(120, 0).u32(124, 0xFFFFFFFF).u32(140, 1).u32(144, 30).u32(188, 4);
  bin.u8(192, 5).u8(209, 6).u8(210, 1).text(211, "Aliza").text(243, last).u32(80, 7).u32(32, 9);
  // Index 2 is one past both lists and leaves Skill1 and HireDesc empty, while Skill2 and Skill6,
  // left at zero, name the first skill.
  bin.record().u32(120, 2).u8(210, 2);
  tree.add_bin("hireling", bin.bytes());
  InProcessRun run(tree);
  fill_list(List::skills, {"inner sight", "fire arrow"}, ProviderRun::done);
  fill_list(List::hiredesc, {"ro", "fi"}, ProviderRun::done);
  ASSERT_EQ(run.phases("hireling"), 1);
  EXPECT_EQ(tree.output("hireling"),
            table({header,
                   {"Rogue Scout", "1", "2", "inner sight", "", "fire arrow", "30", "4", "5", "6", "fi", "Aliza", last,
                    "Fire", "bow", "", "7", "9"},
                   {"", "", "", "", "inner sight", "inner sight", "", "", "", "", "", "", "", "", "", "", "", ""}}));
  const std::string log = run.log();
  // These columns get a message of their own, distinct from the unknown-column warning, which must
  // not appear at all.
  for (const char* column : {"Hireling", "SubType", "WType1", "WType2"}) {
    EXPECT_TRUE(contains(log, std::string("Not Used Field: ") + column + "\r\n")) << column;
  }
  EXPECT_FALSE(contains(log, "Unknown Field"));
}
