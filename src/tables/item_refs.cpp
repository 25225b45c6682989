#include "tables/item_refs.h"

#include "driver/registry.h"

void add_int32_group(Layout& layout, std::initializer_list<std::string_view> stems, uint32_t n, std::string_view tail,
                     uint32_t at) {
  for (const std::string_view stem : stems) {
    layout.add(numbered_header(stem, n, tail), at, FT_INT32, 4);
    at += 4;
  }
}

std::string group_parameter_cell(uint32_t property, int32_t parameter) {
  if (!code_list(List::properties).at(property)) return {};
  return std::to_string(parameter);
}

void run_dependencies(std::initializer_list<std::string_view> names) {
  for (const std::string_view name : names) run_dependency(name);
}

