/*
 * Builds record layouts and searches them by column name. Both ways of adding a column normalise
 * the header and end in push, which keeps the descriptor list and the name index in step; find
 * expects a name already normalised.
 */
#include "engine/table.h"

std::string normalize_column_name(std::string_view header) {
  std::string name;
  name.reserve(header.size() + 8);
  for (const char c : header) {
    switch (c) {
      case ' ': name += "mysp"; break;
      case '(': name += "mybr1"; break;
      case ')': name += "mybr2"; break;
      case '-': name += "mysub"; break;
      case '.': name += "mypoint"; break;
      case '/': name += "myslash"; break;
      default: name += c; break;
    }
  }
  return name;
}

Layout::Layout(std::initializer_list<Column> columns) {
  descriptors_.reserve(columns.size());
  for (const Column& column : columns) add(column);
}

void Layout::push(ColumnDescriptor descriptor) {
  // Must run before the push_back: size() is still the new descriptor's index, and its name has
  // not been moved away yet.
  first_by_name_.emplace(descriptor.name, descriptors_.size());  // a later twin never wins
  descriptors_.push_back(std::move(descriptor));
}

void Layout::add(std::string_view header, uint32_t offset, FieldType type, int32_t width) {
  push(ColumnDescriptor{normalize_column_name(header), offset, type, width});
}

void Layout::add_flag(std::string_view header, uint32_t offset, int32_t width, int32_t bit) {
  push(ColumnDescriptor{normalize_column_name(header), offset, FT_CUSTOM, width, bit});
}

// The pointer aims into the vector, so adding another column may invalidate it.
const ColumnDescriptor* Layout::find(std::string_view normalised_name) const {
  const auto found = first_by_name_.find(normalised_name);
  return found == first_by_name_.end() ? nullptr : &descriptors_[found->second];
}

// Compares exact spelling, without normalising; an empty list matches nothing.
bool name_in_list(const NameList& list, std::string_view name) {
  for (const std::string_view entry : list) {
    if (entry == kAllNames || entry == name) return true;
  }
  return false;
}
