// Formula cells read back: a formula column's cell must be text that the rebuild's formula writer
// could have written for its store (formula/formula.h), read leniently: spaces anywhere between
// tokens and parentheses the writer would not write are accepted. Its operators and precedence are
// the writer's; its functions and their arguments are the store's (quoted keys of a code list,
// calc codes, a stat mode); a bare name is a calc code of the store's calc list.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "formula/formula.h"
#include "lookups/code_list.h"

namespace check {

// Whether a list holds an entry: 1 it does, 0 it does not, -1 the list is not known (its table is
// missing from the folder: the name is not checked).
using HasEntry = std::function<int(List list, std::string_view entry)>;

// What is wrong with a formula, or "" when it could have been written. missing_list is set to
// the first list that could not be asked (has returned -1).
std::string formula_fault(std::string_view text, const formula::StoreRules& rules, const HasEntry& has);

// The formula in a canonical form, for telling whether two formulas are the same to the game: its
// tokens without the spaces between them, each operation in one pair of parentheses and the
// text's own parentheses left out, so that "(a + b) * 2" and "(a+b)*(2)" give one text and
// "a+b*2" another. Names are not looked up. False, `out` undefined, when the text does not read.
bool canonical_formula(std::string_view text, const formula::StoreRules& rules, std::string& out);

}  // namespace check
