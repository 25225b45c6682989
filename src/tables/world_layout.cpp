/*
 * Appends families of columns to a layout, deriving names and byte offsets from a pattern.
 */
#include "tables/world_layout.h"

#include <string>

void add_numbered_columns(Layout& layout, std::string_view prefix, uint32_t first, uint32_t count,
                          uint32_t offset, uint32_t stride, FieldType type, int32_t width) {
  for (uint32_t i = 0; i < count; ++i) {
    layout.add(std::string(prefix) + std::to_string(first + i), offset + i * stride, type, width);
  }
}

void add_difficulty_columns(Layout& layout, std::string_view name, uint32_t offset, FieldType type, int32_t width) {
  // The fields lie one width apart: offset 10 and width 2 give 10, 12 and 14.
  const uint32_t step = static_cast<uint32_t>(width);
  layout.add(name, offset, type, width);
  layout.add(std::string(name) + "(N)", offset + step, type, width);
  layout.add(std::string(name) + "(H)", offset + 2 * step, type, width);
}
