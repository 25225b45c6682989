#include "tables/lookup_columns.h"

#include <exception>

#include "lookups/strings.h"

uint32_t unsigned_field(const Record& record, uint32_t offset, FieldType type) {
  switch (type) {
    case FT_UINT8: return record.u8(offset);
    case FT_UINT16: return record.u16(offset);
    default: return record.u32(offset);
  }
}

std::optional<std::string_view> lookup_text(const Record& record, const LookupColumn& column) {
  const uint32_t value = unsigned_field(record, column.offset, column.type);
  switch (column.source) {
    case LookupSource::code_list: return code_list(column.list).at(value);
    case LookupSource::string_key: return string_key_at(value, "dummy");
    case LookupSource::formula: return formula_text_at(column.store, value);
  }
  return std::nullopt;
}

LookupColumns::LookupColumns(std::initializer_list<LookupColumn> columns) {
  for (const LookupColumn& column : columns) columns_.emplace(column.header, column);
}

const LookupColumn* LookupColumns::find(std::string_view header) const {
  const auto found = columns_.find(header);
  return found == columns_.end() ? nullptr : &found->second;
}

bool LookupColumns::resolve(const Record& record, std::string_view header, std::string& cell) const {
  const LookupColumn* column = find(header);
  if (column == nullptr) return false;
  cell.assign(lookup_text(record, *column).value_or(""));
  return true;
}

bool allocate_code_list(List provider, uint32_t records) {
  try {
    code_list(provider).allocate(records);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}
