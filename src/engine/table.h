// What a table module hands the conversion engine: its record layout (one ColumnDescriptor per
// column) and the callbacks it hooks into the conversion.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/text_map.h"

enum FieldType : int32_t {
  FT_INT32 = 0,
  FT_UINT32 = 1,
  FT_INT16 = 2,
  FT_UINT16 = 3,
  FT_INT8 = 4,
  FT_UINT8 = 5,
  FT_STRING = 6,
  FT_CUSTOM = 7,
};

// One column of a record layout. The name is the header text in normalised form.
struct ColumnDescriptor {
  std::string name;
  uint32_t offset = 0;  // byte offset of the field in the record
  FieldType type = FT_INT32;
  int32_t width = 0;    // field size in bytes; FT_STRING copies at most this many
  int32_t bit = -1;     // flag columns (FT_CUSTOM): the bit shown, counted from the least
                        // significant bit of the little-endian field at offset
};

// One row of a layout table as a module writes it: the plain header text.
struct Column {
  std::string_view header;
  uint32_t offset;
  FieldType type;
  int32_t width;
};

// Rewrites a header text into the form descriptor names are stored in: " " becomes "mysp",
// "(" "mybr1", ")" "mybr2", "-" "mysub", "." "mypoint" and "/" "myslash".
std::string normalize_column_name(std::string_view header);

// A table layout: descriptors matched by name in order, the first match winning.
class Layout {
 public:
  Layout() = default;
  Layout(std::initializer_list<Column> columns);
  void add(std::string_view header, uint32_t offset, FieldType type, int32_t width);
  void add(const Column& column) { add(column.header, column.offset, column.type, column.width); }
  // Adds the columns in the order given.
  void add_all(std::initializer_list<Column> columns) {
    for (const Column& column : columns) add(column);
  }
  // A flag column: FT_CUSTOM over the field at offset, showing one bit of it.
  void add_flag(std::string_view header, uint32_t offset, int32_t width, int32_t bit);
  const std::vector<ColumnDescriptor>& descriptors() const { return descriptors_; }
  size_t size() const { return descriptors_.size(); }
  // Descriptor with this normalised name, or nullptr.
  const ColumnDescriptor* find(std::string_view normalised_name) const;

 private:
  void push(ColumnDescriptor descriptor);

  std::vector<ColumnDescriptor> descriptors_;
  TextMap<size_t> first_by_name_;  // each name's first descriptor
};

// The record being converted. Bytes past the end of the record read as zero, as they would
// from a zeroed record buffer. Numbers are little-endian.
class Record {
 public:
  Record() = default;
  Record(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  size_t size() const { return size_; }
  uint8_t u8(size_t offset) const { return offset < size_ ? data_[offset] : 0; }
  int8_t i8(size_t offset) const { return static_cast<int8_t>(u8(offset)); }
  uint16_t u16(size_t offset) const {
    if (offset < size_ && size_ - offset >= 2) {
      return static_cast<uint16_t>(data_[offset] | (data_[offset + 1] << 8));
    }
    return static_cast<uint16_t>(u8(offset) | (u8(offset + 1) << 8));
  }
  int16_t i16(size_t offset) const { return static_cast<int16_t>(u16(offset)); }
  uint32_t u32(size_t offset) const {
    if (offset < size_ && size_ - offset >= 4) return u32_within(offset);
    return static_cast<uint32_t>(u16(offset)) | (static_cast<uint32_t>(u16(offset + 2)) << 16);
  }
  // u32 of a word the caller knows to lie inside the record (offset + 4 at most size()).
  uint32_t u32_within(size_t offset) const {
    const uint8_t* at = data_ + offset;
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) |
           (static_cast<uint32_t>(at[2]) << 16) | (static_cast<uint32_t>(at[3]) << 24);
  }
  int32_t i32(size_t offset) const { return static_cast<int32_t>(u32(offset)); }
  // A fixed-width text field: at most width bytes, ending at the first zero byte.
  std::string_view text(size_t offset, size_t width) const {
    if (offset >= size_) return {};
    const size_t available = std::min(width, size_ - offset);
    const auto* start = reinterpret_cast<const char*>(data_ + offset);
    size_t size = 0;
    while (size < available && start[size] != 0) ++size;
    return {start, size};
  }
  bool bit(size_t offset, unsigned bit) const { return ((u8(offset + bit / 8) >> (bit % 8)) & 1U) != 0; }

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

// A list of header names for the header check; "all over in" stands for every name.
using NameList = std::vector<std::string_view>;
inline constexpr std::string_view kAllNames = "all over in";
bool name_in_list(const NameList& list, std::string_view name);

// What a module does with the cells of one column: makes the cell and returns true, or returns
// false to leave this record's cell to the engine.
using CellHandler = std::function<bool(const Record& record, uint32_t record_index, std::string_view template_cell,
                                       std::string& cell)>;

// A handler that always makes its cell: the text lookup(source, offset, record) gives. The
// engine calls the lookup itself and writes the text without copying it into a cell first.
struct LookedUpCell {
  using Lookup = std::string_view (*)(const void* source, uint32_t offset, const Record& record);
  Lookup lookup = nullptr;
  const void* source = nullptr;
  uint32_t offset = 0;
  bool operator()(const Record& record, uint32_t, std::string_view, std::string& cell) const {
    const std::string_view text = lookup(source, offset, record);
    cell.clear();
    cell.append(text.data(), text.size());
    return true;
  }
};

// The handler of a column whose cell depends on the record alone: f(record, cell) -> bool.
template <typename F>
CellHandler cell_of(F f) {
  return [f = std::move(f)](const Record& record, uint32_t, std::string_view, std::string& cell) {
    return f(record, cell);
  };
}

// A module's hook into the columns of a table. The engine asks it once per header column, when
// the table's header has been checked, for the handler of that column's cells; an empty handler
// leaves the column to the engine for every record. A hook is made from a planner, a function of
// the header text that returns the handler, or from a function called for every cell with the
// header text (it then serves every column it is asked about).
class ColumnHook {
 public:
  using Planner = std::function<CellHandler(std::string_view header)>;
  ColumnHook() = default;
  explicit operator bool() const { return static_cast<bool>(planner_); }
  // The handler of the column with this header (the text must outlive the handler), or empty.
  CellHandler handler(std::string_view header) const { return planner_ ? planner_(header) : CellHandler(); }

 protected:
  explicit ColumnHook(Planner planner) : planner_(std::move(planner)) {}
  // Serves every column through one per-cell function, shared by the handlers of all columns.
  template <typename PerCell, typename Call>
  static Planner every_column(PerCell per_cell, Call call) {
    auto shared = std::make_shared<PerCell>(std::move(per_cell));
    return [shared, call](std::string_view header) -> CellHandler {
      return [shared, call, header](const Record& record, uint32_t record_index, std::string_view template_cell,
                                    std::string& cell) {
        return call(*shared, record, header, record_index, template_cell, cell);
      };
    };
  }

 private:
  Planner planner_;
};

template <typename F>
concept ColumnPlanner = std::is_invocable_r_v<CellHandler, F&, std::string_view>;

// The hook of the columns that have a field: a cell it makes replaces the field's formatting
// (trailing blanks removed). Per cell: bool(record, header, template_cell, cell).
class OverrideHook : public ColumnHook {
 public:
  OverrideHook() = default;
  template <ColumnPlanner F>
  OverrideHook(F planner) : ColumnHook(Planner(std::move(planner))) {}
  template <typename F>
    requires(!ColumnPlanner<F> && std::is_invocable_r_v<bool, F&, const Record&, std::string_view, std::string_view,
                                                        std::string&>)
  OverrideHook(F per_cell)
      : ColumnHook(every_column(std::move(per_cell),
                                [](F& f, const Record& record, std::string_view header, uint32_t,
                                   std::string_view template_cell, std::string& cell) {
                                  return f(record, header, template_cell, cell);
                                })) {}
};

// The hook of the columns without a field: a cell it makes is written as it is, else the
// template's cell is kept. Per cell: bool(record, header, record_index, template_cell, cell).
class FillHook : public ColumnHook {
 public:
  FillHook() = default;
  template <ColumnPlanner F>
  FillHook(F planner) : ColumnHook(Planner(std::move(planner))) {}
  template <typename F>
    requires(!ColumnPlanner<F> && std::is_invocable_r_v<bool, F&, const Record&, std::string_view, uint32_t,
                                                        std::string_view, std::string&>)
  FillHook(F per_cell)
      : ColumnHook(every_column(std::move(per_cell),
                                [](F& f, const Record& record, std::string_view header, uint32_t record_index,
                                   std::string_view template_cell, std::string& cell) {
                                  return f(record, header, record_index, template_cell, cell);
                                })) {}
};

// The callbacks a module may set before it converts; an empty slot is skipped. Header cells
// are passed exactly as the template spells them.
struct TableCallbacks {
  // Per record: the key that chooses the template row (keyed pairing).
  std::function<std::string(const Record& record)> key_of_record;
  // Columns with a descriptor, before the default formatting.
  OverrideHook override_column;
  // Per FT_CUSTOM column.
  std::function<void(const Record& record, const ColumnDescriptor& column, std::string_view header,
                     std::string& cell)>
      format_custom;
  // Columns without a descriptor.
  FillHook fill_unlisted_column;
  // Once, after the head is read, with the number of records the table holds (the head's count,
  // or fewer when the file is too short for it).
  std::function<void(uint32_t record_count)> on_record_count;
  // Never called by the engine; a provider keeps its list release here.
  std::function<void()> release_list;
  NameList not_used_columns;
  NameList not_parsed_columns;
  NameList accepted_columns;
};

inline void trim_trailing_spaces(std::string& text) {
  const size_t end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);
}
