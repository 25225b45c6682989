// skillscode: the formulas of the skill table, read by skills. Calc references are skill
// calc codes; its functions and their wording are those of the skill stores.
#include "formula/function_tables.h"

namespace formula {

Store& skillscode_store() {
  static const StoreRules kRules = skill_store_rules("skillscode");
  static Store store{kRules, {}};
  return store;
}

}  // namespace formula
