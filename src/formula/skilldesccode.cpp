// skilldesccode: the formulas of the skill description table, read by skilldesc. Calc
// references are skill calc codes; its functions and their wording are those of skillscode.
#include "formula/function_tables.h"

namespace formula {

Store& skilldesccode_store() {
  static const StoreRules kRules = skill_store_rules("skilldesccode");
  static Store store{kRules, {}};
  return store;
}

}  // namespace formula
