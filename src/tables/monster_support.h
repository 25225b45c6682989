// Pieces the monster support tables share: index columns into the monster modes, the override
// that answers index columns, and the end-of-line cell.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/table.h"
#include "lookups/code_list.h"
#include "lookups/key_table.h"
#include "lookups/lookup_columns.h"

// An index column into the monster modes, answered with the mode's code (bytes 32-51 of a
// monmode entry).
inline LookupColumn monster_mode_column(std::string_view header, uint32_t offset, FieldType type) {
  LookupColumn column = list_column(header, offset, type, List::monmode);
  column.kind = LookupKind::code_part;
  column.part_from = kModeCodeFrom;
  column.part_width = kModeCodeWidth;
  return column;
}

// override_column answered by a table's index columns (which live as long as the program).
inline auto resolved_by(const LookupColumns& columns) {
  return [&columns](const Record& record, std::string_view header, std::string_view, std::string& cell) {
    return columns.resolve(record, header, cell);
  };
}

// The code of a monster mode, or "" when the index gives none.
inline std::string_view monster_mode_code(uint32_t index) { return mode_code_at(List::monmode, index).value_or(""); }

// A column that always reads "0" (the end-of-line marker columns).
inline bool zero_cell(std::string& cell) {
  cell.assign(1, '0');
  return true;
}
