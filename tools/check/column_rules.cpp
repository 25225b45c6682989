#include "column_rules.h"

#include <algorithm>

#include "lookups/key_table.h"

namespace check {

// A cell as a spreadsheet may have saved it: one pair of double quotes around it taken off.
std::string_view unquoted(std::string_view cell) {
  if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"') return cell.substr(1, cell.size() - 2);
  return cell;
}

// The text room of a list's entries: a 5-byte entry holds at most 4 characters; the code part of
// a mode entry 20.
size_t entry_room(List list) {
  if (list == List::monmode || list == List::plrmode) return kModeCodeWidth;
  const size_t width = code_list(list).width();
  return width == 5 ? 4 : width;
}

std::string_view as_entry(std::string_view cell, const ProvidedList& provided) {
  std::string_view text = unquoted(cell);
  if (provided.trimmed) {
    const size_t end = text.find_last_not_of(' ');
    text = text.substr(0, end == std::string_view::npos ? 0 : end + 1);
  }
  return text.substr(0, entry_room(provided.list));
}

Rule rule_of(LookupKind kind) {
  switch (kind) {
    case LookupKind::code:
    case LookupKind::code_part:
    case LookupKind::item_code:
    case LookupKind::skill_mode:
    case LookupKind::monster_place: return Rule::code;
    case LookupKind::formula: return Rule::formula;
    case LookupKind::string_key:
    case LookupKind::string_key_filtered:
    case LookupKind::string_key_any: return Rule::string_key;
    case LookupKind::keyword: return Rule::keyword;
    case LookupKind::minus_one_byte:
    case LookupKind::group_parameter: return Rule::number;
    case LookupKind::treasure_class: return Rule::treasure_class;
    case LookupKind::cube_input: return Rule::cube_input;
    case LookupKind::cube_output: return Rule::cube_output;
    case LookupKind::skill_parameter: return Rule::skill_parameter;
    case LookupKind::item_name: return Rule::item_name;
    case LookupKind::joined_codes: return Rule::joined_codes;
    case LookupKind::number: return Rule::number;
    case LookupKind::generated_key: return Rule::generated_key;
    case LookupKind::string_key_or_generated: return Rule::string_key_or_generated;
  }
  return Rule::none;
}

// The plan of a header column, its field (from the layout, or none) found already.
ColumnPlan plan_column(const TableDeclaration& table, std::string_view header, const ColumnDescriptor* field) {
  ColumnPlan plan;
  if (field != nullptr) {
    plan.type = field->type;
    plan.width = field->width;
  }
  const LookupColumn* lookup = table.lookups == nullptr ? nullptr : table.lookups->find(header);
  if (lookup != nullptr) {
    plan.rule = rule_of(lookup->kind);
    plan.lookup = lookup;
    plan.lists = lists_read(*lookup);
    plan.store = lookup->store;
    plan.key_prefix = lookup->key_prefix;
    if (lookup->kind == LookupKind::item_name) {
      // A string key, else the row's own key: an item code, or a key of the table's own list.
      plan.lists = {List::weapons, List::armor, List::misc};
      for (const ProvidedList& provided : table.provides) plan.lists.push_back(provided.list);
    }
    if ((plan.rule == Rule::number || plan.rule == Rule::generated_key) && field == nullptr) plan.rule = Rule::none;
    return plan;
  }
  if (field == nullptr) return plan;
  for (const ProvidedList& provided : table.provides) {
    if (provided.column == header && !provided.key_prefix.empty()) {
      // The table's own keys, written over the field that holds their number.
      plan.rule = Rule::generated_key;
      plan.key_prefix = provided.key_prefix;
      return plan;
    }
  }
  switch (field->type) {
    case FT_STRING: plan.rule = Rule::text; break;
    case FT_CUSTOM: plan.rule = field->bit >= 0 ? Rule::flag : Rule::none; break;
    default: plan.rule = Rule::number; break;
  }
  return plan;
}

int field_bits(FieldType type) {
  switch (type) {
    case FT_INT8:
    case FT_UINT8: return 8;
    case FT_INT16:
    case FT_UINT16: return 16;
    default: return 32;
  }
}

// A whole number as the cell spells it (spaces around it and one sign allowed), or nothing.
std::optional<int64_t> whole_number(std::string_view cell) {
  while (!cell.empty() && cell.front() == ' ') cell.remove_prefix(1);
  while (!cell.empty() && cell.back() == ' ') cell.remove_suffix(1);
  if (cell.empty()) return 0;
  bool negative = false;
  if (cell.front() == '+' || cell.front() == '-') {
    negative = cell.front() == '-';
    cell.remove_prefix(1);
  }
  if (cell.empty() || cell.size() > 18) {
    if (cell.size() > 18 && std::all_of(cell.begin(), cell.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return negative ? INT64_MIN : INT64_MAX;
    }
    return std::nullopt;
  }
  int64_t value = 0;
  for (const char c : cell) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

const formula::StoreRules& store_rules(FormulaStore store) {
  switch (store) {
    case FormulaStore::itemscode: return formula::itemscode_store().rules;
    case FormulaStore::misscode: return formula::misscode_store().rules;
    case FormulaStore::skillscode: return formula::skillscode_store().rules;
    case FormulaStore::skilldesccode: break;
  }
  return formula::skilldesccode_store().rules;
}

}  // namespace check
