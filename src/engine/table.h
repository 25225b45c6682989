// What a table module hands the conversion engine: its record layout (one ColumnDescriptor per
// column) and the callbacks it hooks into the conversion.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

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
  std::vector<ColumnDescriptor> descriptors_;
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
  uint16_t u16(size_t offset) const { return static_cast<uint16_t>(u8(offset) | (u8(offset + 1) << 8)); }
  int16_t i16(size_t offset) const { return static_cast<int16_t>(u16(offset)); }
  uint32_t u32(size_t offset) const {
    return static_cast<uint32_t>(u16(offset)) | (static_cast<uint32_t>(u16(offset + 2)) << 16);
  }
  int32_t i32(size_t offset) const { return static_cast<int32_t>(u32(offset)); }
  // A fixed-width text field: at most width bytes, ending at the first zero byte.
  std::string_view text(size_t offset, size_t width) const;
  bool bit(size_t offset, unsigned bit) const { return ((u8(offset + bit / 8) >> (bit % 8)) & 1U) != 0; }

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

// A list of header names for the header check; "all over in" stands for every name.
using NameList = std::vector<std::string_view>;
inline constexpr std::string_view kAllNames = "all over in";
bool name_in_list(const NameList& list, std::string_view name);

// The callbacks a module may set before it converts; an empty slot is skipped. Header cells
// are passed exactly as the template spells them.
struct TableCallbacks {
  // Per record: the key that chooses the template row (keyed pairing).
  std::function<std::string(const Record& record)> key_of_record;
  // Per column with a descriptor, before the default formatting: true when it made the cell.
  std::function<bool(const Record& record, std::string_view header, std::string_view template_cell,
                     std::string& cell)>
      override_column;
  // Per FT_CUSTOM column.
  std::function<void(const Record& record, const ColumnDescriptor& column, std::string_view header,
                     std::string& cell)>
      format_custom;
  // Per column without a descriptor: true when it wrote the cell (written as it is).
  std::function<bool(const Record& record, std::string_view header, uint32_t record_index,
                     std::string_view template_cell, std::string& cell)>
      fill_unlisted_column;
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
