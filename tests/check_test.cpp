// txtrebuild-check: formulas read back in the grammar of their store, and the program on folders
// of tables the tests write: the rebuild's own output checks clean, planted faults are found
// with the right kind, line and column, and nothing else.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "formula/formula.h"
#include "formula_check.h"

namespace {

// Lists of a small folder: skills sk0 and sk1, skill calc codes ln12, ln34, lvl, dm12, stat is3,
// missile calc code fl1; the missiles table is missing.
int has_entry(List list, std::string_view entry) {
  static const std::set<std::pair<List, std::string>> kEntries = {
      {List::skills, "sk0"},     {List::skills, "sk1"},     {List::skillcalc, "ln12"}, {List::skillcalc, "ln34"},
      {List::skillcalc, "lvl"},  {List::skillcalc, "dm12"}, {List::itemstatcost, "is3"}, {List::misscalc, "fl1"},
  };
  if (list == List::missiles) return -1;  // a missing table: names not checked
  return kEntries.count({list, std::string(entry)}) != 0 ? 1 : 0;
}

TEST(CheckFormula, WhatTheWriterWritesAndLenientSpellingsPass) {
  const formula::StoreRules& skills = formula::skillscode_store().rules;
  for (const char* text : {"skill('sk0'.ln34)", "(dm12*5)/100", "sklvl('sk1'.ln12.lvl)", "min(1,2)", "max(lvl,-3)",
                           "rand(1,lvl*2)", "stat('is3'.accr)", "lvl>3?dm12:ln12", "(lvl<=1)^2", "-(-lvl)",
                           " ( ( lvl ) ) + 3 ", "miss('ml7'.fl1)", "lvl==1?2:lvl!=2?3:4"}) {
    EXPECT_EQ(check::formula_fault(text, skills, has_entry), "") << text;
  }
}

TEST(CheckFormula, FaultsSayWhereAndWhat) {
  const formula::StoreRules& skills = formula::skillscode_store().rules;
  const formula::StoreRules& items = formula::itemscode_store().rules;
  struct Case {
    const formula::StoreRules& rules;
    const char* text;
    const char* fault;
  };
  const Case cases[] = {
      {skills, "(lvl+3", "at the end: expected ')'"},
      {skills, "lvl+3)", "at character 6: expected an operator"},
      {skills, "lvl+", "at the end: expected a number, a name or '('"},
      {skills, "foo(1)", "at character 1: foo is no function of skillscode (min, max, rand, skill, miss, stat, sklvl)"},
      {items, "skill('sk0'.ln34)", "at character 1: skill is no function of itemscode (min, max, rand, stat)"},
      {skills, "skill('sk9'.ln34)", "at character 7: 'sk9' is no skills key"},
      {skills, "skill(sk0.ln34)", "at character 7: expected a quoted skills key as argument 1 of skill"},
      {skills, "skill('sk0'.zz)", "at character 13: zz is no calc code of skillcalc"},
      {skills, "stat('is3'.xyz)", "at character 12: xyz is no stat mode (accr, base or mod)"},
      {skills, "min(1 2)", "at character 7: expected ',' before argument 2 of min"},
      {skills, "lvl+zz*2", "at character 5: zz is no calc code of skillcalc"},
      {skills, "lvl?1", "at the end: expected ':' of the conditional"},
      {skills, "", "an empty formula"},
      {skills, "3abc", "at character 2: expected an operator"},
  };
  for (const Case& c : cases) EXPECT_EQ(check::formula_fault(c.text, c.rules, has_entry), c.fault) << c.text;
}

}  // namespace
