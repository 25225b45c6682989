/*
 * Assembles the FunctionRule tables that tell the formula engine how to write each call.
 * lookup_argument turns a pair of messages into an argument rule, stat_function and
 * skill_functions combine such rules, and skill_store_rules wraps the result as a complete
 * StoreRules.
 */
#include "formula/function_tables.h"

namespace formula {

namespace {

ArgumentRule lookup_argument(Lookup lookup, List list, bool narrow, const ArgumentWording& wording) {
  ArgumentRule rule;
  rule.lookup = lookup;
  rule.list = list;
  rule.narrow = narrow;
  rule.refused = wording.refused;
  rule.unresolved = wording.unresolved;
  return rule;
}

}  // namespace

FunctionRule stat_function(uint8_t number, const StatWording& wording) {
  ArgumentRule key = lookup_argument(Lookup::quoted_entry, List::itemstatcost, false, wording.key);
  key.refused_shows_kind = wording.key_shows_kind;
  key.refused_shows_code = true;
  // The list has no bearing on a stat_mode lookup, which turns 0, 1 or 2 into accr, base or mod;
  // it only fills the parameter.
  ArgumentRule mode = lookup_argument(Lookup::stat_mode, List::itemstatcost, false, wording.mode);
  mode.unresolved_shows_code = true;
  // The order matters: the last argument is the one on top of the operand stack, so mode is pushed
  // after key.
  return {number, "stat", ".", {key, mode}};
}

std::vector<FunctionRule> skill_functions(const SkillFunctionWording& wording) {
  constexpr ArgumentWording kMissileKey = {"unknown miss arg 1", "not found miss "};
  constexpr ArgumentWording kMissileCalc = {"unknown miss arg 1", "not found misscalc "};
  constexpr ArgumentWording kLevelKey = {"unknown skill arg 1", "not found skill "};
  constexpr ArgumentWording kLevelCalc = {"unknown skillcalc arg 1", "not found skillcalc "};
  // Only the two arguments of skill are narrow and so refuse a TAG_CALC operand; those of miss,
  // stat and sklvl are not.
  return {
      plain_function(0, "min"),
      plain_function(1, "max"),
      plain_function(2, "rand"),
      {3, "skill", ".",
       {lookup_argument(Lookup::quoted_entry, List::skills, true, wording.skill_key),
        lookup_argument(Lookup::entry, List::skillcalc, true, wording.skill_calc)}},
      {4, "miss", ".",
       {lookup_argument(Lookup::quoted_entry, List::missiles, false, kMissileKey),
        lookup_argument(Lookup::entry, List::misscalc, false, kMissileCalc)}},
      stat_function(5, wording.stat),
      {6, "sklvl", ".",
       {lookup_argument(Lookup::quoted_entry, List::skills, false, kLevelKey),
        lookup_argument(Lookup::entry, List::skillcalc, false, kLevelCalc),
        lookup_argument(Lookup::entry, List::skillcalc, false, kLevelCalc)}},
  };
}

const SkillFunctionWording& skill_store_wording() {
  static const SkillFunctionWording kWording = {
      .skill_key = {"unknown skill arg 1", "not found skill "},
      .skill_calc = {"unknown skill arg 1", "not found skillcalc "},
      .stat = {.key = {"unknown skill arg 1", "not found itemstatcost "},
               .key_shows_kind = true,
               .mode = {"unknown skill arg 1", "invalid itemstatcost "}},
  };
  return kWording;
}

// The name is kept as a view, not copied, so the caller must pass characters that live as long as
// the rules, as a literal does.
StoreRules skill_store_rules(std::string_view name) {
  return {
      .name = name,
      .calc_list = List::skillcalc,
      .calc_missing = "unknown skill calc",
      .functions = skill_functions(skill_store_wording()),
  };
}

}  // namespace formula
