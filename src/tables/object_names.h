// The record shared by objmode (object animation modes) and objtype (object types): a name
// and its token, both kept as text.
#pragma once

#include "engine/table.h"

inline constexpr int32_t kObjectNameRecordSize = 52;

inline const Layout& object_name_layout() {
  static const Layout columns = {{"Name", 0, FT_STRING, 32}, {"Token", 32, FT_STRING, 20}};
  return columns;
}
