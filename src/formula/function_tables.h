// The function tables of the formula stores, built from each store's wording. itemscode has
// min, max, rand and stat(key.mode) numbered 0 to 3; misscode, skillscode and skilldesccode
// share min, max, rand, skill(key.calc), miss(key.calc), stat(key.mode) and
// sklvl(key.calc.calc), numbered 0 to 6. The stores differ in how their lookups word a refused
// or unresolved argument; skillscode and skilldesccode differ in nothing but their name.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "formula/formula.h"

namespace formula {

// The messages of one argument: a refused operand, then an unresolved value (printed with it).
struct ArgumentWording {
  std::string_view refused;
  std::string_view unresolved;
};

struct StatWording {
  ArgumentWording key;   // first argument: the itemstatcost key
  bool key_shows_kind;   // the key's refusal names the operand's kind
  ArgumentWording mode;  // second argument: accr, base or mod
};

// stat(key.mode) under its number; both refusals are followed by the code bytes for the key,
// the unresolved mode by the code bytes too.
FunctionRule stat_function(uint8_t number, const StatWording& wording);

struct SkillFunctionWording {
  ArgumentWording skill_key;   // skill, first argument
  ArgumentWording skill_calc;  // skill, second argument
  StatWording stat;
};

// The seven functions of misscode, skillscode and skilldesccode. miss and sklvl read the same
// in every store.
std::vector<FunctionRule> skill_functions(const SkillFunctionWording& wording);

// The wording of skillscode and skilldesccode (itemscode words its stat function the same).
const SkillFunctionWording& skill_store_wording();

// The rules of skillscode and skilldesccode, which differ only in their name: calc references
// are skill calc codes, the functions are the seven skill functions in the skill stores' wording.
StoreRules skill_store_rules(std::string_view name);

}  // namespace formula
