// Pieces the monster support tables share: index columns into the monster modes, the key columns of a table keyed by position and the end-of-line
// cell.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/module_kit.h"
#include "engine/table.h"
#include "lookups/code_list.h"
#include "lookups/key_table.h"
#include "tables/lookup_columns.h"

// An index column into the monster modes, answered with the mode's code (bytes 32-51 of a
// monmode entry).
inline LookupColumn monster_mode_column(std::string_view header, uint32_t offset, FieldType type) {
  LookupColumn column = list_column(header, offset, type, List::monmode);
  column.kind = LookupKind::code_part;
  column.part_from = kModeCodeFrom;
  column.part_width = kModeCodeWidth;
  return column;
}

// The code of a monster mode, or "" when the index gives none.
inline std::string_view monster_mode_code(uint32_t index) { return mode_code_at(List::monmode, index).value_or(""); }

// The key columns of a table keyed by position (fill_unlisted_column): key_header gets prefix +
// the record's position, eol_header "0". Given a list (phase 1), each key is also appended to
// it. The texts must outlive the conversion (string literals).
inline FillUnlisted position_keys(std::string_view key_header, std::string_view prefix, std::string_view eol_header,
                                  CodeList* collect = nullptr) {
  return [=](std::string_view header) -> CellHandler {
    if (header == eol_header) return end_of_line_cell;
    if (header != key_header) return {};
    return [prefix, collect](const Record&, uint32_t record_index, std::string_view, std::string& cell) {
      cell = generated_key(prefix, record_index);
      if (collect != nullptr) collect->append(cell);
      return true;
    };
  };
}

// A column that always reads "0" (the end-of-line marker columns).
inline bool zero_cell(std::string& cell) {
  cell.assign(1, '0');
  return true;
}
