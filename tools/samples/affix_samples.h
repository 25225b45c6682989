// Helpers of the item-table samples (affixes, uniques and sets, gems, runes, books, cube
// recipes): headers built from numbered column families and templates whose rows fill only
// the text columns the compiled records lack.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "sample_kit.h"

namespace samples::affix {

using Header = std::vector<std::string>;
using Cells = std::map<std::string, std::string>;

// Appends stem + n + part for every n in [first, last] and every part, n outermost
// ("prop1", "par1", ..., "prop2", ...).
inline void add_family(Header& header, int first, int last, std::initializer_list<const char*> stems,
                       const std::string& tail = "") {
  for (int n = first; n <= last; ++n) {
    for (const char* stem : stems) header.push_back(std::string(stem) + std::to_string(n) + tail);
  }
}

inline void add_columns(Header& header, std::initializer_list<const char*> names) {
  for (const char* name : names) header.push_back(name);
}

// The header line and one row per entry of rows, each cell taken from the row's map (empty
// when the map has no such column).
inline std::string template_text(const Header& header, const std::vector<Cells>& rows) {
  std::vector<std::vector<std::string>> lines = {header};
  for (const Cells& cells : rows) {
    std::vector<std::string> line;
    line.reserve(header.size());
    for (const std::string& column : header) {
      const auto found = cells.find(column);
      line.push_back(found == cells.end() ? "" : found->second);
    }
    lines.push_back(std::move(line));
  }
  return table(lines);
}

}  // namespace samples::affix
