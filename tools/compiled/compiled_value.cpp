/*
 * Decides whether two differently spelled cells compile to the same thing. A column's rule is
 * worked out once from the table declarations, and the comparer then brings both cells to one form
 * under that rule (a number, a list entry, a canonical formula) and compares the forms. Code cells
 * also need the lists of both folders; these are read from the providing tables on the first
 * question and kept. Whatever cannot be read under its rule counts as different unless the bytes
 * agree.
 */
#include "compiled_value.h"

#include <cstdint>

#include "base/files.h"
#include "formula_check.h"

namespace compiled {

namespace {

// The longest formula read: the game reads a cell into 1024 bytes. Longer ones (only made by hand
// or by accident) compare by their bytes, so that their reading stays short.
constexpr size_t kLongestFormula = 1024;

// Both pointers stay null for a list that no declared table provides.
struct Provider {
  const TableDeclaration* table = nullptr;
  const ProvidedList* provided = nullptr;
};

// The table and column each list comes from.
const Provider& provider_of(List list) {
  // Built once, on the first call. When several tables or columns provide one list, the first
  // declared keeps the slot. The stored pointers lead into the declarations themselves, not into
  // copies.
  static const auto providers = [] {
    std::array<Provider, static_cast<size_t>(List::superuniques) + 1> made{};
    for (const TableDeclaration* table : table_declarations()) {
      for (const ProvidedList& provided : table->provides) {
        Provider& slot = made[static_cast<size_t>(provided.list)];
        if (slot.table == nullptr) slot = {table, &provided};
      }
    }
    return made;
  }();
  return providers[static_cast<size_t>(list)];
}

// A whole number that fits a field of `bits` (-2^(bits-1) to 2^bits - 1, as the check takes it),
// as the field holds it.
std::optional<uint64_t> field_value(std::string_view cell, int bits) {
  // With 8 bits the range is -128 to 255, and the mask turns -1 into 255, so the cells "-1" and
  // "255" compare equal while "256" gives nothing. The shifts need bits from 1 to 62.
  const std::optional<int64_t> value = check::whole_number(check::unquoted(cell));
  if (!value) return std::nullopt;
  const int64_t low = -(int64_t{1} << (bits - 1));
  const int64_t high = (int64_t{1} << bits) - 1;
  if (*value < low || *value > high) return std::nullopt;
  return static_cast<uint64_t>(*value) & ((uint64_t{1} << bits) - 1);
}

// The entry a providing table's cell gives its list, when the entry holds all of it.
std::optional<std::string_view> given_entry(std::string_view cell, const ProvidedList& provided) {
  std::string_view text = check::unquoted(cell);
  if (provided.trimmed) {
    // A text of nothing but spaces has no last other character; it becomes empty and is refused
    // below.
    const size_t end = text.find_last_not_of(' ');
    text = text.substr(0, end == std::string_view::npos ? 0 : end + 1);
  }
  // An entry longer than its room is refused instead of cut, so two long codes that differ past
  // the room do not become equal.
  if (text.empty() || text.size() > check::entry_room(provided.list)) return std::nullopt;
  return text;
}

// Whether a code cell names an entry of one of the lists in this folder.
bool names_entry(const std::vector<List>& lists, std::string_view code, FolderLists& folder) {
  // A list that is not known (-1) counts like one without the entry, so the code then compares by
  // its bytes.
  for (const List list : lists) {
    if (folder.has(list, code) == 1) return true;
  }
  return false;
}

}  // namespace

// The first question about a list reads its whole table and keeps the entries; later ones are a
// set lookup. A provider that is missing or cannot be read gives -1 from then on.
int FolderLists::has(List list, std::string_view entry) {
  Entries& slot = lists_[static_cast<size_t>(list)];
  if (!slot.read) {
    // Set before the reading, so that a table that failed to read is not tried again at every
    // cell.
    slot.read = true;
    const Provider& provider = provider_of(list);
    const std::optional<std::string> bytes =
        provider.table != nullptr ? read_(std::string(provider.table->table) + ".txt") : std::nullopt;
    if (bytes) {
      slot.known = true;
      const table_text::Table table = table_text::parse_table(*bytes);
      // The header's size stands for "not found", and the first column of the right name wins.
      // Without such a column no row is read: the list is known but empty, and has() answers 0.
      size_t column = table.header.size();
      for (size_t c = 0; c < table.header.size() && column == table.header.size(); ++c) {
        if (table.header[c] == provider.provided->column) column = c;
      }
      std::vector<std::string_view> cells;
      for (size_t r = 0; column < table.header.size() && r < table.rows(); ++r) {
        if (table.first_cell(r) == "Expansion") continue;
        table.split_row(r, cells);
        // A row may be shorter than the header; its missing cell reads as empty and adds no entry.
        const std::string_view code =
            check::as_entry(column < cells.size() ? cells[column] : std::string_view(), *provider.provided);
        if (!code.empty()) slot.entries.emplace(code);
      }
    }
  }
  if (!slot.known) return -1;
  return slot.entries.find(entry) != slot.entries.end() ? 1 : 0;
}

// The reader holds a reference to the vector, which must outlive it and every FolderLists made
// with it.
FolderLists::Reader folder_reader(const std::vector<table_text::TableFile>& tables) {
  return [&tables](std::string_view name) -> std::optional<std::string> {
    const table_text::TableFile* found = nullptr;
    for (const table_text::TableFile& table : tables) {
      if (table.name == name) {
        found = &table;
        break;
      }
      // Remembers the first match that ignores case but goes on looking, since an exact name
      // further down still wins.
      if (found == nullptr && files::ascii_iequal(table.name, name)) found = &table;
    }
    if (found == nullptr) return std::nullopt;
    return files::read_file(found->path);
  };
}

TableRules::TableRules(std::string_view file_name) : table_(nullptr) {
  std::string_view name = file_name;
  // A name of just ".txt" keeps its four characters, as nothing would be left to look up.
  if (name.size() > 4 && files::ascii_iequal(name.substr(name.size() - 4), ".txt")) name.remove_suffix(4);
  table_ = find_declaration(name);
}

ColumnRule TableRules::rule(std::string_view header, bool first) const {
  ColumnRule rule;
  if (table_ == nullptr || first || header.empty() || header.front() == '*') return rule;
  const ColumnDescriptor* field = table_->layout->find(normalize_column_name(header));
  const check::ColumnPlan plan = check::plan_column(*table_, header, field);
  // Tried before the switch, but just for columns planned as text or without a rule: a providing
  // column that is itself a number, flag, code or formula keeps that comparison. Lists whose
  // entries are not typed as they stand, or that carry a key prefix, are passed over.
  if (plan.rule == check::Rule::text || plan.rule == check::Rule::none) {
    for (const ProvidedList& provided : table_->provides) {
      if (provided.column == header && provided.codes == ListCodes::typed && provided.key_prefix.empty()) {
        rule.compare = Compare::provided;
        rule.provided = provided;
        return rule;
      }
    }
  }
  switch (plan.rule) {
    case check::Rule::number:
      rule.compare = Compare::number;
      rule.bits = check::field_bits(plan.type);
      break;
    case check::Rule::flag: rule.compare = Compare::flag; break;
    case check::Rule::code:
      // A code column with no lists to ask stays with the bytes.
      if (!plan.lists.empty()) {
        rule.compare = Compare::code;
        rule.lists = plan.lists;
      }
      break;
    case check::Rule::formula:
      rule.compare = Compare::formula;
      rule.formulas = &check::store_rules(plan.store);
      break;
    default: break;
  }
  return rule;
}

bool Comparer::same(const ColumnRule& rule, std::string_view a, FolderLists& a_lists, std::string_view b,
                    FolderLists& b_lists) {
  if (a == b) return true;
  switch (rule.compare) {
    case Compare::bytes: return false;
    case Compare::number: {
      const std::optional<uint64_t> first = field_value(a, rule.bits);
      const std::optional<uint64_t> second = first ? field_value(b, rule.bits) : std::nullopt;
      return second && *first == *second;
    }
    case Compare::flag: {
      const std::optional<int64_t> first = check::whole_number(check::unquoted(a));
      const std::optional<int64_t> second = check::whole_number(check::unquoted(b));
      // Numbers too long to read are only themselves.
      return first && second && *first == *second && *first != INT64_MAX && *first != INT64_MIN;
    }
    case Compare::code: {
      // The code must be an entry in both folders: the same text may name something in one and
      // nothing in the other.
      const std::string_view code = check::unquoted(a);
      return code == check::unquoted(b) && !code.empty() && names_entry(rule.lists, code, a_lists) &&
             names_entry(rule.lists, code, b_lists);
    }
    case Compare::provided: {
      const std::optional<std::string_view> first = given_entry(a, rule.provided);
      const std::optional<std::string_view> second = first ? given_entry(b, rule.provided) : std::nullopt;
      return second && *first == *second;
    }
    case Compare::formula:
      // The limit is on the cell as it stands, quotes included.
      if (a.size() > kLongestFormula || b.size() > kLongestFormula) return false;
      return check::canonical_formula(check::unquoted(a), *rule.formulas, first_) &&
             check::canonical_formula(check::unquoted(b), *rule.formulas, second_) && first_ == second_;
  }
  return false;
}

}  // namespace compiled
