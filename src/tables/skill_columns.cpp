#include "tables/skill_columns.h"

#include "lookups/strings.h"

void add_columns(Layout& layout, std::initializer_list<Column> columns) {
  for (const Column& column : columns) layout.add(column);
}

std::vector<std::string> numbered(std::string_view prefix, int first, int last, std::string_view suffix) {
  std::vector<std::string> names;
  for (int n = first; n <= last; ++n) {
    std::string name(prefix);
    name += std::to_string(n);
    name += suffix;
    names.push_back(std::move(name));
  }
  return names;
}

void add_numbered(Layout& layout, std::string_view prefix, int first, int last, uint32_t offset, uint32_t step,
                  FieldType type, int32_t width, std::string_view suffix) {
  for (const std::string& name : numbered(prefix, first, last, suffix)) {
    layout.add(name, offset, type, width);
    offset += step;
  }
}

FillUnlisted provider_key_column(std::string_view key_header, std::string_view prefix, CodeList* collect,
                                 std::string_view eol_header) {
  return [key_header, prefix, collect, eol_header](const Record&, std::string_view header, uint32_t record_index,
                                                   std::string_view, std::string& cell) {
    if (header == key_header) {
      cell = generated_key(prefix, record_index);
      // append writes nothing into a list that was never allocated; its users then find no entry.
      if (collect != nullptr) collect->append(cell);
      return true;
    }
    if (!eol_header.empty() && header == eol_header) {
      cell = "0";
      return true;
    }
    return false;
  };
}

void LookupColumns::add(std::string_view header, Lookup lookup) {
  const ColumnDescriptor* column = layout_->find(normalize_column_name(header));
  if (column == nullptr) {
    missing_.emplace_back(header);
    return;
  }
  lookup.offset = column->offset;
  lookup.type = column->type;
  columns_.insert_or_assign(std::string(header), std::move(lookup));
}

LookupColumns& LookupColumns::codes(List list, const Names& headers) {
  for (const std::string& header : headers) {
    Lookup lookup(Kind::code);
    lookup.list = list;
    add(header, std::move(lookup));
  }
  return *this;
}

LookupColumns& LookupColumns::code_parts(List list, size_t from, size_t width, const Names& headers) {
  for (const std::string& header : headers) {
    Lookup lookup(Kind::code_part);
    lookup.list = list;
    lookup.part_from = from;
    lookup.part_width = width;
    add(header, std::move(lookup));
  }
  return *this;
}

LookupColumns& LookupColumns::formulas(FormulaStore store, const Names& headers) {
  for (const std::string& header : headers) {
    Lookup lookup(Kind::formula);
    lookup.store = store;
    add(header, std::move(lookup));
  }
  return *this;
}

LookupColumns& LookupColumns::string_keys(const Names& headers) {
  for (const std::string& header : headers) add(header, Lookup(Kind::string_key));
  return *this;
}

LookupColumns& LookupColumns::keyword(std::string_view header, std::vector<std::string_view> words) {
  Lookup lookup(Kind::keyword);
  lookup.words = std::move(words);
  add(header, std::move(lookup));
  return *this;
}

LookupColumns& LookupColumns::minus_one_byte(std::string_view header) {
  add(header, Lookup(Kind::minus_one_byte));
  return *this;
}

size_t LookupColumns::formula_count() const {
  size_t count = 0;
  for (const auto& [header, lookup] : columns_) count += lookup.kind == Kind::formula ? 1 : 0;
  return count;
}

namespace {

uint32_t stored_value(const Record& record, uint32_t offset, FieldType type) {
  switch (type) {
    case FT_INT8:
    case FT_UINT8: return record.u8(offset);
    case FT_INT16:
    case FT_UINT16: return record.u16(offset);
    default: return record.u32(offset);
  }
}

constexpr uint32_t kNoFormula = 0xFFFFFFFF;
constexpr uint32_t kNoString = 0xFFFF;

}  // namespace

bool LookupColumns::resolve(const Record& record, std::string_view header, std::string& cell) const {
  const auto found = columns_.find(header);
  if (found == columns_.end()) return false;
  const Lookup& lookup = found->second;
  const uint32_t value = stored_value(record, lookup.offset, lookup.type);
  cell.clear();
  switch (lookup.kind) {
    case Kind::code: cell.assign(code_text(lookup.list, value)); break;
    case Kind::code_part:
      if (auto part = code_list(lookup.list).part_at(value, lookup.part_from, lookup.part_width)) cell.assign(*part);
      break;
    case Kind::formula:
      if (value == kNoFormula) break;
      if (auto text = formula_text_at(lookup.store, value)) cell.assign(*text);
      break;
    case Kind::string_key:
      if (value >= kNoString) break;
      if (auto key = string_key_at_filtered(value)) cell.assign(*key);
      break;
    case Kind::keyword:
      if (value < lookup.words.size()) cell.assign(lookup.words[value]);
      break;
    case Kind::minus_one_byte:
      if (value != 0xFF) return false;
      cell = "-1";
      break;
  }
  return true;
}
