// skillscode: the formulas of the skill table, read by skills. Calc references are skill
// calc codes; its functions and their wording are those of the skill stores.
#include "formula/function_tables.h"

namespace formula {

namespace {

const StoreRules& rules() {
  static const StoreRules kRules = {
      .name = "skillscode",
      .calc_list = List::skillcalc,
      .calc_missing = "unknown skill calc",
      .functions = skill_functions(skill_store_wording()),
  };
  return kRules;
}

}  // namespace

Store& skillscode_store() {
  static Store store{rules(), {}};
  return store;
}

}  // namespace formula
