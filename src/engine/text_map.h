// A hash map keyed by text and searched with a string_view: a lookup by header name (once per
// column, when a table's columns are planned) costs one hash of the header, with no tree walk
// and no std::string made for the search.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

template <typename Value>
using TextMap = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;
