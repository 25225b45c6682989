// Layout helpers of the world tables (levels, level building, objects): numbered column
// families such as mon1..mon25 or Vis0..Vis7, and the three difficulty columns of one setting
// ("MonDen", "MonDen(N)", "MonDen(H)").
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/table.h"

// Adds count columns named prefix + number (number = first, first + 1, ...); column i lies at
// offset + i * stride.
void add_numbered_columns(Layout& layout, std::string_view prefix, uint32_t first, uint32_t count,
                          uint32_t offset, uint32_t stride, FieldType type, int32_t width);

// Adds name, name + "(N)" and name + "(H)": three consecutive fields of the given width.
void add_difficulty_columns(Layout& layout, std::string_view name, uint32_t offset, FieldType type, int32_t width);
