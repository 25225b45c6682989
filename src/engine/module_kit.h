// Small pieces that many table modules share: generated keys, columns answered with a fixed
// text, and the copy of a text-only table into the output directory.
#pragma once

#include <cstdint>
#include <string>
#include <optional>
#include <string_view>
#include <vector>

#include "base/registry.h"
#include "engine/table.h"

// A generated key: a short prefix and a number, "%s%u".
std::string generated_key(std::string_view prefix, uint32_t number);

using FillUnlisted = FillHook;

enum class KeySource {
  template_first,  // the template's cell when it is not empty, else the generated key
  always,          // the generated key, whatever the template holds
};

// fill_unlisted_column for one text column that the records lack: prefix + record index.
FillUnlisted record_index_key(std::string_view header, std::string_view prefix, KeySource source);

// Copies a text-only table (name.txt, found in the template directory in any capitalisation)
// to the output directory under that name, byte for byte, replacing an existing file only once
// the copy is whole. A source that cannot be read is only a warning (1); a copy that cannot be
// written is an error (0).
[[nodiscard]] int copy_text_table(const RunDirs& dirs, std::string_view name);

// A flag column as a layout table states it: the header, the field it lies in and its bit
// (bit 0 is the least significant bit of the little-endian field).
struct FlagBit {
  std::string_view header;
  uint32_t offset;
  int32_t bit;
};

// Adds one FT_CUSTOM flag column per entry, each over a field of the given width.
void add_flag_columns(Layout& layout, std::initializer_list<FlagBit> flags, int32_t width);

// Whether a flag column's bit is set in the record (false for a column that is not a flag column).
inline bool flag_is_set(const Record& record, const ColumnDescriptor& column) {
  return column.bit >= 0 && record.bit(column.offset, static_cast<unsigned>(column.bit));
}

// Writes "%d" of a flag column's bit ("1" or "0"; the engine shows "0" as an empty cell).
// Returns false, writing nothing, for a column that is not a flag column.
bool format_flag_bit(const Record& record, const ColumnDescriptor& column, std::string& cell);

// format_custom for a table whose only custom columns are flag columns.
void format_flags_only(const Record& record, const ColumnDescriptor& column, std::string_view header,
                       std::string& cell);

// Column families: the header prefix + n + suffix of one member.
std::string numbered_header(std::string_view prefix, uint32_t n, std::string_view suffix = {});
// The headers prefix + n + suffix for n from first to last, in order.
std::vector<std::string> numbered(std::string_view prefix, uint32_t first, uint32_t last, std::string_view suffix = {});
// The number n of a header that reads prefix + n + suffix (n one or more decimal digits), or
// nothing.
std::optional<uint32_t> header_number(std::string_view header, std::string_view prefix, std::string_view suffix = {});
// Adds the columns prefix + n + suffix for n from first to last, the first at offset and each
// next one step bytes further.
void add_numbered(Layout& layout, std::string_view prefix, uint32_t first, uint32_t last, uint32_t offset,
                  uint32_t step, FieldType type, int32_t width, std::string_view suffix = {});
// Adds name, name + "(N)" and name + "(H)": one setting for the three difficulties, in three
// consecutive fields of the given width.
void add_difficulty_columns(Layout& layout, std::string_view name, uint32_t offset, FieldType type, int32_t width);

// A hook that serves the one column of this header (a text that outlives the conversion) with
// the handler cell(record, cell) -> bool, and no other column.
template <typename Cell>
ColumnHook::Planner one_column(std::string_view header, Cell cell) {
  return [header, cell](std::string_view column) { return column == header ? cell_of(cell) : CellHandler(); };
}

// The handler of a column served by several: the first that makes the cell wins. Empty
// handlers are skipped; none left gives an empty handler.
CellHandler first_answer(std::vector<CellHandler> handlers);

// fill_unlisted_column that answers the end-of-line column (such as "*eol") with "0".
FillUnlisted end_of_line_writer(std::string_view header);
// The cell handler of a column that always reads "0" (the end-of-line marker columns).
bool end_of_line_cell(const Record& record, uint32_t record_index, std::string_view template_cell, std::string& cell);
