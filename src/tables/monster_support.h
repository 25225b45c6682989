// Pieces the monster support tables share: index columns answered from another table's code
// list, and the collector set-up of a provider's phase 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/table.h"
#include "lookups/code_list.h"
#include "lookups/key_table.h"

// An index column's cell: the list entry's text, or an empty cell when the index gives none.
inline bool list_cell(List provider, uint32_t index, std::string& cell) {
  cell.assign(code_text(provider, index));
  return true;
}

// The code of a monster mode (bytes 32-51 of a monmode entry), or "" when the index gives none.
inline std::string_view monster_mode_code(uint32_t index) { return mode_code_at(List::monmode, index).value_or(""); }

// Phase 1 of a provider: the key count starts again at 0, the list is made when the record
// count is known and released through the callbacks' release slot.
inline void collect_into(List provider, TableCallbacks& callbacks) {
  CodeList& list = code_list(provider);
  list.reset_count();
  callbacks.on_record_count = list.allocator();
  callbacks.release_list = [&list] { list.release(); };
}

// A column that always reads "0" (the end-of-line marker columns).
inline bool zero_cell(std::string& cell) {
  cell = "0";
  return true;
}
