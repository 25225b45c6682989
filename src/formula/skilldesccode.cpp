// skilldesccode: the formulas of the skill description table, read by skilldesc. Calc
// references are skill calc codes; its functions and their wording are those of skillscode.
#include "formula/function_tables.h"

namespace formula {

namespace {

const StoreRules& rules() {
  static const StoreRules kRules = {
      .name = "skilldesccode",
      .calc_list = List::skillcalc,
      .calc_missing = "unknown skill calc",
      .functions = skill_functions(skill_store_wording()),
  };
  return kRules;
}

}  // namespace

Store& skilldesccode_store() {
  static Store store{rules(), {}};
  return store;
}

}  // namespace formula
