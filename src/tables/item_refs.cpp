#include "tables/item_refs.h"

#include "driver/registry.h"

std::string numbered_header(std::string_view stem, uint32_t n, std::string_view tail) {
  const std::string number = std::to_string(n);
  std::string header;
  header.reserve(stem.size() + number.size() + tail.size());
  header.append(stem).append(number).append(tail);
  return header;
}

void add_int32_group(Layout& layout, std::initializer_list<std::string_view> stems, uint32_t n, std::string_view tail,
                     uint32_t at) {
  for (const std::string_view stem : stems) {
    layout.add(numbered_header(stem, n, tail), at, FT_INT32, 4);
    at += 4;
  }
}

std::optional<uint32_t> header_number(std::string_view header, std::string_view prefix, std::string_view suffix) {
  if (header.size() <= prefix.size() + suffix.size() || !header.starts_with(prefix) || !header.ends_with(suffix)) {
    return std::nullopt;
  }
  const std::string_view digits = header.substr(prefix.size(), header.size() - prefix.size() - suffix.size());
  if (digits.size() > 9) return std::nullopt;
  uint32_t n = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<uint32_t>(c - '0');
  }
  return n;
}

std::string group_parameter_cell(uint32_t property, int32_t parameter) {
  if (!code_list(List::properties).at(property)) return {};
  return std::to_string(parameter);
}

void run_dependencies(std::initializer_list<std::string_view> names) {
  for (const std::string_view name : names) run_dependency(name);
}

FillUnlisted end_of_line_writer(std::string_view header) {
  return [header](const Record&, std::string_view cell_header, uint32_t, std::string_view, std::string& cell) {
    if (cell_header != header) return false;
    cell.assign(1, '0');
    return true;
  };
}
