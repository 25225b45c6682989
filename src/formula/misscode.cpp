// misscode: the formulas of the missile table, read by missiles. Calc references are missile
// calc codes, and its lookups word their reports as missile arguments ("unknown miss arg 1",
// "invalide itemstatcost").
#include "formula/function_tables.h"

namespace formula {

namespace {

const StoreRules& rules() {
  static const SkillFunctionWording kWording = {
      .skill_key = {"unknown miss arg 1", "not found miss "},
      .skill_calc = {"unknown miss arg 1", "not found misscalc "},
      .stat = {.key = {"unknown miss arg 1", "not found itemstatcost "},
               .key_shows_kind = false,
               .mode = {"unknown miss arg 1", "invalide itemstatcost "}},
  };
  static const StoreRules kRules = {
      .name = "misscode",
      .calc_list = List::misscalc,
      .calc_missing = "unknown miss calc",
      .functions = skill_functions(kWording),
  };
  return kRules;
}

}  // namespace

Store& misscode_store() {
  static Store store{rules(), {}};
  return store;
}

}  // namespace formula
