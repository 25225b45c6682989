// A listener that sees every lookup a conversion makes, column by column: which code list,
// the string tables or which formula store each column's cells were resolved through. Off
// (no listener) in every run of the program; the tests turn it on to show that every column the
// rebuild resolves is declared with the target it resolves through.
#pragma once

#include <string_view>

namespace lookup_trace {

// What a lookup read: a code list (which: its List value), the string tables, or a formula
// store (which: its FormulaStore value).
enum class Source { code_list, string_key, formula };

class Listener {
 public:
  virtual ~Listener() = default;
  // The engine is about to make a cell of this table's column (empty texts: no cell is being made).
  virtual void column(std::string_view table, std::string_view header) = 0;
  virtual void looked_up(Source source, int which) = 0;
};

namespace detail {
inline Listener* g_listener = nullptr;
}  // namespace detail

// The listener, or nullptr (the default).
inline Listener* listener() { return detail::g_listener; }
inline void set_listener(Listener* listener) { detail::g_listener = listener; }

inline void note(Source source, int which) {
  if (Listener* l = detail::g_listener) l->looked_up(source, which);
}

}  // namespace lookup_trace
