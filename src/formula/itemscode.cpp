// itemscode: the formulas of the item tables, read by misc. Calc references are skill calc
// codes; besides min, max and rand its one function is stat(key.mode), numbered 3 here.
#include "formula/function_tables.h"

namespace formula {

namespace {

const StoreRules& rules() {
  static const StoreRules kRules = {
      .name = "itemscode",
      .calc_list = List::skillcalc,
      .calc_missing = "unknown skill calc",
      .functions = {plain_function(0, "min"), plain_function(1, "max"), plain_function(2, "rand"),
                    stat_function(3, skill_store_wording().stat)},
  };
  return kRules;
}

}  // namespace

Store& itemscode_store() {
  static Store store{rules(), {}};
  return store;
}

}  // namespace formula
