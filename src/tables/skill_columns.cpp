#include "tables/skill_columns.h"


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
      cell.assign(1, '0');  // (assigning the literal trips a false -Wrestrict in g++ 12)
      return true;
    }
    return false;
  };
}
