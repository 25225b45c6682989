// Index columns: numbers in a record that stand for text kept elsewhere (an entry of another
// table's code list, a string key, a formula) and are written back as that text once every
// list is filled. A module states its index columns as a table; resolve() answers one cell.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/table.h"
#include "formula/formula_store.h"
#include "lookups/code_list.h"

enum class LookupSource {
  code_list,   // the entry of a provider's code list
  string_key,  // the string key at that index, "dummy" counting as none
  formula,     // the formula that starts at that byte offset of a formula store
};

// One index column: its header, the unsigned field that holds the number and where it points.
struct LookupColumn {
  std::string_view header;
  uint32_t offset;
  FieldType type;  // FT_UINT8, FT_UINT16 or FT_UINT32
  LookupSource source;
  List list = List::armor;                       // code_list only
  FormulaStore store = FormulaStore::itemscode;  // formula only
};

inline LookupColumn list_column(std::string_view header, uint32_t offset, FieldType type, List list) {
  return {header, offset, type, LookupSource::code_list, list};
}
inline LookupColumn string_key_column(std::string_view header, uint32_t offset, FieldType type) {
  return {header, offset, type, LookupSource::string_key};
}
inline LookupColumn formula_column(std::string_view header, uint32_t offset, FormulaStore store) {
  return {header, offset, FT_UINT32, LookupSource::formula, List::armor, store};
}

// The number an unsigned field of the record holds.
uint32_t unsigned_field(const Record& record, uint32_t offset, FieldType type);

// The text an index column's number stands for, or nothing.
std::optional<std::string_view> lookup_text(const Record& record, const LookupColumn& column);

class LookupColumns {
 public:
  LookupColumns(std::initializer_list<LookupColumn> columns);
  const LookupColumn* find(std::string_view header) const;
  // For a listed header: writes the resolved text (empty when the number resolves to nothing)
  // and returns true. Any other header: false, cell untouched.
  bool resolve(const Record& record, std::string_view header, std::string& cell) const;

 private:
  std::unordered_map<std::string_view, LookupColumn> columns_;
};

// Makes a provider's list for a table of this many records (once per run). False when the
// memory could not be had; the list then stays absent and collects nothing.
bool allocate_code_list(List provider, uint32_t records);
