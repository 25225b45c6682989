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

}  // namespace check
