// How txtrebuild-check reads a column of a declared table (lookups/declaration.h), shared with the
// companions that compare tables by what the game compiles them to: the rule of each header
// column (a plain number field, a flag, a fixed-width text, a code of some lists, a formula of a
// store, ...), how a cell spells a whole number, the width of a field, and how a providing
// table's cell becomes an entry of its code list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/table.h"
#include "formula/formula.h"
#include "formula/formula_store.h"
#include "lookups/code_list.h"
#include "lookups/declaration.h"
#include "tables/lookup_columns.h"

namespace check {

// A cell as a spreadsheet may have saved it: one pair of double quotes around it taken off.
std::string_view unquoted(std::string_view cell);

// The text room of a list's entries: a 5-byte entry holds at most 4 characters; the code part of
// a mode entry 20.
size_t entry_room(List list);

// A providing table's cell as its list holds it: unquoted, trimmed when the list trims, cut to
// the entry's room.
std::string_view as_entry(std::string_view cell, const ProvidedList& provided);

enum class Rule {
  none,            // copied text, comments: not checked
  number,          // a plain number field
  flag,            // a flag bit: a whole number
  text,            // a fixed-width text field
  code,            // an entry of one of `lists`, or empty
  string_key,      // a key of the string key files, or empty
  formula,         // a formula of `store`
  keyword,         // one of the column's words, or empty
  treasure_class,  // a treasure class name
  cube_input,      // recipe notation
  cube_output,
  skill_parameter,  // a number, or a skills code
  item_name,        // a string key, or an item code
  joined_codes,     // entries of `lists`, trailing spaces dropped, joined by commas
  generated_key,    // the lookup's key prefix and a number of the field
  string_key_or_generated,  // a string key, or a generated key
};

struct ColumnPlan {
  Rule rule = Rule::none;
  FieldType type = FT_INT32;
  int32_t width = 0;
  std::vector<List> lists;
  FormulaStore store = FormulaStore::itemscode;
  const LookupColumn* lookup = nullptr;
  std::string_view key_prefix;  // generated_key
};

Rule rule_of(LookupKind kind);

// The plan of a header column, its field (from the layout, or none) found already.
ColumnPlan plan_column(const TableDeclaration& table, std::string_view header, const ColumnDescriptor* field);

// The bits of a number field: 8, 16 or 32.
int field_bits(FieldType type);

// A whole number as the cell spells it (spaces around it and one sign allowed; an empty cell is
// 0), or nothing. More than 18 digits give INT64_MAX (INT64_MIN with a minus).
std::optional<int64_t> whole_number(std::string_view cell);

// The formula rules of a store.
const formula::StoreRules& store_rules(FormulaStore store);

}  // namespace check
