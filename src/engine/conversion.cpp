#include "engine/conversion.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/files.h"
#include "base/interrupt.h"
#include "base/lookup_trace.h"
#include "base/log.h"
#include "base/release.h"
#include "engine/module_kit.h"

namespace fs = std::filesystem;

namespace {

// What the row loop does with one header column, resolved once per table from its header:
// format the field by its type, leave the cell empty, or copy the template's cell.
struct PlannedColumn {
  // flag: a custom column of a table whose custom format is format_flags_only, made here.
  enum class Action : uint8_t { number, copy, text, custom, flag, none };
  Action action = Action::copy;
  // Numbers: the field is the low bytes of the 32-bit word at offset (mask), sign-extended
  // from its top bit when signed (shift: 32 less the field's bits).
  bool is_signed = false;
  uint8_t shift = 0;
  uint32_t mask = 0;
  uint32_t offset = 0;
  uint32_t width = 0;
  // Numbers: the 32-bit word at offset lies inside every record of the table.
  bool word_inside = false;
  std::string_view header;
  const ColumnDescriptor* descriptor = nullptr;
  // Tried first when set. Columns with a field: the module's override (its cell loses its
  // trailing blanks); columns without: the module's fill (its cell is written as it is).
  CellHandler handler;
  // The handler's own lookup when it is a LookedUpCell (lookup set), called without the handler.
  LookedUpCell looked_up;
};

// Plans the field's formatting by its type.
void plan_field(PlannedColumn& column, FieldType type) {
  using Action = PlannedColumn::Action;
  uint32_t bits = 0;
  switch (type) {
    case FT_INT32:
    case FT_UINT32: bits = 32; break;
    case FT_INT16:
    case FT_UINT16: bits = 16; break;
    case FT_INT8:
    case FT_UINT8: bits = 8; break;
    case FT_STRING: column.action = Action::text; return;
    case FT_CUSTOM: column.action = Action::custom; return;
    default: column.action = Action::none; return;
  }
  column.action = Action::number;
  column.is_signed = type == FT_INT32 || type == FT_INT16 || type == FT_INT8;
  column.shift = static_cast<uint8_t>(32 - bits);
  column.mask = bits == 32 ? 0xFFFFFFFFU : (1U << bits) - 1;
}

// The end of the cell that starts at start: the first tab or "\r" at or after it, or the end.
// One comparison per byte finds the bytes up to "\r" (the control characters); only those are
// told apart.
size_t cell_end(std::string_view text, size_t start) {
  const char* data = text.data();
  const size_t size = text.size();
  size_t end = start;
  for (;;) {
    while (end < size && static_cast<unsigned char>(data[end]) > '\r') ++end;
    if (end == size || data[end] == '\t' || data[end] == '\r') return end;
    ++end;
  }
}

// The position after the n-th tab (n at least 1) from start, or npos when the text has fewer.
// Eight bytes at a time: the tabs of a word are counted from an exact mask of its tab bytes.
size_t after_tabs(std::string_view text, size_t start, size_t n) {
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
  constexpr uint64_t kTabs = 0x0909090909090909ULL;
  const char* const data = text.data();
  size_t at = start;
  while (text.size() - at >= 8) {
    uint64_t word;
    std::memcpy(&word, data + at, 8);
    const uint64_t x = word ^ kTabs;  // a tab byte becomes 0
    uint64_t zero = ~(((x & kLow7) + kLow7) | x | kLow7);  // the top bit of each zero byte
    const size_t found = static_cast<size_t>(((zero >> 7) * 0x0101010101010101ULL) >> 56);
    if (found < n) {
      n -= found;
      at += 8;
      continue;
    }
    for (;; zero &= zero - 1) {
      if (--n == 0) {
        // The lowest remaining byte in memory order (little- or big-endian words alike).
        size_t byte = 0;
        uint64_t bit = zero & (0 - zero);
        if constexpr (std::endian::native == std::endian::little) {
          while ((bit >>= 8) != 0) ++byte;
        } else {
          while ((bit <<= 8) != 0) ++byte;
        }
        return at + byte + 1;
      }
    }
  }
  for (; at < text.size(); ++at) {
    if (data[at] == '\t' && --n == 0) return at + 1;
  }
  return std::string_view::npos;
}

// The first byte at or after at that is a control character up to "\r", which the bytes
// before limit hold. Sixteen bytes at a time where the platform has the instructions for it.
inline const char* skip_to_control(const char* at, const char* limit) {
#if defined(__SSE2__)
  // Most cells are short: their first bytes are looked at one by one.
  for (int i = 0; i < 4; ++i, ++at) {
    if (static_cast<unsigned char>(*at) <= '\r') return at;
  }
  const __m128i carriage_return = _mm_set1_epi8('\r');
  while (limit - at >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    // A byte up to "\r" (unsigned) is its own minimum with "\r".
    const int found = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(bytes, carriage_return), bytes));
    if (found != 0) return at + std::countr_zero(static_cast<unsigned>(found));
    at += 16;
  }
#endif
  while (static_cast<unsigned char>(*at) > '\r') ++at;
  return at;
}

// Copies size bytes (the short texts of cells in a few plain moves, longer ones by memcpy).
inline void copy_bytes(char* to, const char* from, size_t size) {
  if (size > 16) {
    std::memcpy(to, from, size);
  } else if (size >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + size - 8, from + size - 8, 8);
  } else if (size >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + size - 4, from + size - 4, 4);
  } else if (size > 0) {
    to[0] = from[0];
    to[size / 2] = from[size / 2];
    to[size - 1] = from[size - 1];
  }
}

// The output text. The string is kept larger than the text (its size is the room ahead) and
// cut to the text by finish(). A row is written through a plain pointer: start_row() reserves
// the room of the row's unchecked writes and returns where the row starts; seek() records how
// far it got before a checked write (append), which makes its own room and keeps the row's
// room free after it.
class OutputText {
 public:
  // Writes after the text already there, with room for about expected bytes in all.
  OutputText(std::string& text, size_t expected) : text_(text), used_(text.size()) {
    text_.resize(std::max(used_, expected));
  }
  char* start_row(size_t room) {
    row_room_ = room;
    reserve(room);
    return cursor();
  }
  char* cursor() { return text_.data() + used_; }
  void seek(char* at) {
    used_ = static_cast<size_t>(at - text_.data());
    assert(used_ <= text_.size());
  }
  void append(std::string_view part) {
    reserve(part.size() + row_room_);
    copy_bytes(text_.data() + used_, part.data(), part.size());  // an empty view may have no data
    used_ += part.size();
  }
  // Text without its trailing blanks.
  void trimmed(std::string_view part) {
    size_t size = part.size();
    while (size > 0 && part[size - 1] == ' ') --size;
    append(part.substr(0, size));
  }
  void finish() { text_.resize(used_); }

 private:
  void reserve(size_t size) {
    if (text_.size() - used_ < size) grow(size);
  }
  // Kept out of line: the checked writes stay small enough to be inlined.
#if defined(__GNUC__)
  __attribute__((noinline))
#endif
  void grow(size_t size) {
    text_.resize(std::max(text_.size() * 2, used_ + size + 4096));
  }

  std::string& text_;
  size_t used_;
  size_t row_room_ = 0;
};

// The unchecked writes of a row: each writes at at and returns the end of what it wrote.

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The decimal text of value (at most 10 bytes).
char* write_digits(char* at, uint32_t value) {
  if (value < 10) {
    *at = static_cast<char>('0' + value);
    return at + 1;
  }
  const size_t count = value < 100          ? 2
                       : value < 1000        ? 3
                       : value < 10000       ? 4
                       : value < 100000      ? 5
                       : value < 1000000     ? 6
                       : value < 10000000    ? 7
                       : value < 100000000   ? 8
                       : value < 1000000000U ? 9
                                             : 10;
  char* end = at + count;
  char* put = end;
  while (value >= 100) {
    const uint32_t pair = value % 100;
    value /= 100;
    put -= 2;
    std::memcpy(put, kDigitPairs + 2 * pair, 2);
  }
  if (value >= 10) {
    std::memcpy(put - 2, kDigitPairs + 2 * value, 2);
  } else {
    put[-1] = static_cast<char>('0' + value);
  }
  return end;
}

// "%d" of a signed field's value, nothing for 0 (at most 11 bytes).
char* write_number(char* at, int32_t value) {
  if (value == 0) return at;
  if (value > 0) return write_digits(at, static_cast<uint32_t>(value));
  *at = '-';
  return write_digits(at + 1, 0U - static_cast<uint32_t>(value));
}

char* write_text(char* at, std::string_view text) {
  copy_bytes(at, text.data(), text.size());
  return at + text.size();
}

// The progress line shown every 10 records: backspaces over the last one, then "%05d / %05d".
void log_progress(int done, int total) {
  if (done < 0 || total < 0) {
    log_printf("\b\b\b\b\b\b\b\b\b\b\b\b\b%05d / %05d", done, total);
    return;
  }
  char line[64] = "\b\b\b\b\b\b\b\b\b\b\b\b\b";
  size_t used = 13;
  auto put_number = [&](int value) {
    char digits[12];
    const size_t count = static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
    for (size_t pad = count; pad < 5; ++pad) line[used++] = '0';
    std::memcpy(line + used, digits, count);
    used += count;
  };
  put_number(done);
  std::memcpy(line + used, " / ", 3);
  used += 3;
  put_number(total);
  log_write(std::string_view(line, used));
}

bool same_file(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return fs::exists(b, error) && fs::equivalent(a, b, error);
}

// Walks the header cells of the header line (ended by its first "\r"), calling visit on each.
// Returns false when a cell is followed by neither a tab nor a "\r".
template <typename Visit>
bool for_each_header_cell(std::string_view header, Visit visit, size_t* bad_cell = nullptr) {
  size_t start = 0;
  for (;;) {
    const size_t end = cell_end(header, start);
    if (end == header.size()) {
      if (bad_cell != nullptr) *bad_cell = start;
      return false;
    }
    visit(header.substr(start, end - start));
    if (header[end] == '\r') return true;
    start = end + 1;
  }
}

// A header cell and the descriptor that serves it (none for a column without a field).
struct HeaderCell {
  std::string_view text;
  const ColumnDescriptor* descriptor;
};

// The header check, collecting the header cells with their descriptors when cells is given.
int check_header_cells(std::string_view header_copy, const Layout& layout, const TableCallbacks* callbacks,
                       std::vector<HeaderCell>* cells);

class Conversion {
 public:
  Conversion(std::string_view tmpl, const TableCallbacks* callbacks) : template_(tmpl), callbacks_(callbacks) {}

  // The column plan: each header column's field (as the header check found it), or the template
  // cell to copy, and the hook that serves it. Every record converted has record_size bytes.
  void prepare_columns(const std::vector<HeaderCell>& header_cells, size_t record_size, std::string_view table) {
    using FormatCustom = void (*)(const Record&, const ColumnDescriptor&, std::string_view, std::string&);
    const FormatCustom* format = callbacks_ == nullptr ? nullptr : callbacks_->format_custom.target<FormatCustom>();
    const bool flags_only = format != nullptr && *format == &format_flags_only;
    for (const auto& [header, descriptor] : header_cells) {
      PlannedColumn column;
      column.header = header;
      column.descriptor = descriptor;
      if (const ColumnDescriptor* field = column.descriptor) {
        plan_field(column, field->type);
        if (column.action == PlannedColumn::Action::custom) {
          if (callbacks_ == nullptr || !callbacks_->format_custom) {
            column.action = PlannedColumn::Action::none;
          } else if (flags_only) {
            column.action = PlannedColumn::Action::flag;
          }
        }
        column.offset = field->offset;
        column.width = static_cast<uint32_t>(std::max(field->width, 0));
        column.word_inside = record_size >= 4 && column.offset <= record_size - 4;
        if (callbacks_ != nullptr) column.handler = callbacks_->override_column.handler(header);
        if (const auto* looked_up = column.handler.target<LookedUpCell>()) column.looked_up = *looked_up;
      } else if (callbacks_ != nullptr) {
        column.handler = callbacks_->fill_unlisted_column.handler(header);
      }
      if (lookup_trace::Listener* trace = lookup_trace::listener(); trace != nullptr && column.handler) {
        traced(column, *trace, table);
      }
      // The room its cell can take without a check: a number 11 bytes, a text field its width.
      using Action = PlannedColumn::Action;
      if (column.action == Action::text) {
        row_room_ += column.width;
      } else if (column.action == Action::number) {
        row_room_ += 11;
      } else if (column.action == Action::custom || column.action == Action::flag) {
        row_room_ += 1;  // a flag's "1"
      }
      row_room_ += 1;  // the tab
      // A flag's cell depends on its record alone: the row loop makes it in either walk.
      if (column.handler || column.action == Action::custom) {
        read_columns_.push_back(static_cast<uint32_t>(columns_.size()));
      }
      columns_.push_back(std::move(column));
    }
    blank_row_.assign(columns_.empty() ? 0 : columns_.size() - 1, '\t');
    blank_row_ += "\r\n";
  }

  // A listener sees which column each lookup of the column's handler is made for.
  static void traced(PlannedColumn& column, lookup_trace::Listener& trace, std::string_view table) {
    column.looked_up = {};
    column.handler = [&trace, table, header = column.header, inner = std::move(column.handler)](
                         const Record& record, uint32_t index, std::string_view template_cell, std::string& cell) {
      trace.column(table, header);
      const bool made = inner(record, index, template_cell, cell);
      trace.column({}, {});
      return made;
    };
  }

  // The Expansion row and the number of template rows before it.
  void find_expansion_row() {
    const size_t found = template_.find("\r\nExpansion");
    if (found == std::string_view::npos) return;
    const size_t start = found + 2;
    const size_t end = template_.find('\r', start);
    if (end != std::string_view::npos) expansion_row_ = template_.substr(start, end - start);
    uint32_t count = 0;
    for (size_t cr = template_.find('\r'); cr != std::string_view::npos; cr = template_.find('\r', cr + 1)) {
      if (template_.compare(cr + 1, 11, "\nExpansion\t") == 0) break;
      ++count;
    }
    expansion_count_ = count;
  }

  // The room to start the rows of this many records with: the template and a half and two
  // bytes a cell (a tab, a short number). Few tables outgrow it; growing copies the text.
  size_t expected_size(size_t rows) const {
    return template_.size() + template_.size() / 2 + rows * columns_.size() * 2 + 64;
  }

  bool has_expansion_insert(uint32_t r) const {
    return expansion_row_.has_value() && expansion_count_ > 0 && r == expansion_count_;
  }
  void insert_expansion_row(OutputText& out) {
    out.append(*expansion_row_);
    out.append("\r\n");
    expansion_count_ = 0;
  }

  // The next template row for sequential pairing, or the blank row once the rows run out.
  std::string_view next_sequential_row() {
    for (;;) {
      const size_t crlf = cursor_crlf_ != std::string_view::npos ? cursor_crlf_ : template_.find("\r\n", cursor_);
      cursor_crlf_ = std::string_view::npos;
      if (crlf == std::string_view::npos || crlf + 2 == template_.size()) return blank_row_;
      cursor_ = crlf + 2;
      std::string_view row = template_.substr(cursor_);
      if (row.substr(0, 9) != "Expansion") return row;
    }
  }

  // The first template row whose first cell equals the key, or the blank row.
  std::string_view keyed_row(const std::string& key) {
    if (!key_index_built_) build_key_index();
    if (auto found = rows_by_key_tab_.find(key); found != rows_by_key_tab_.end()) {
      return template_.substr(found->second);
    }
    if (auto found = rows_by_key_cr_.find(key); found != rows_by_key_cr_.end()) {
      return template_.substr(found->second);
    }
    return blank_row_;
  }

  // Builds one output row from the record and a template row; 1 when the row had a cell for
  // every header column. A row ends at its "\r\n"; a cell ends at the next tab or "\r" (a lone
  // "\r" inside a row ends its cell, and the next cell starts after the next tab of the row).
  // A row with fewer cells than the header still gets every column, its missing cells empty.
  // The label of a failed row is its key, or (key null) the record's position.
  int convert_row(OutputText& out, std::string_view row, const std::string* key, const Record& record,
                  uint32_t record_index) {
    // The row walk needs a "\r" right after the row: the one of its "\r\n", or that of a copy.
    if (const size_t crlf = row.find("\r\n"); crlf != std::string_view::npos) {
      // The row at the sequential cursor: its end is where the next row is looked for.
      if (row.data() == template_.data() + cursor_) cursor_crlf_ = cursor_ + crlf;
      row = row.substr(0, crlf);
    } else {
      unended_row_.assign(row);
      unended_row_ += '\r';
      row = std::string_view(unended_row_).substr(0, row.size());
    }
    // Room for the fields, tabs and copied template cells; cells made by callbacks make their own.
    char* at = out.start_row(row_room_ + row.size() + 2);
    bool short_row = false;
    const char* const row_end = row.data() + row.size();
    const char* next = row.data();  // where the next cell starts
    const PlannedColumn* const plan_end = columns_.data() + columns_.size();
    for (const PlannedColumn* column = columns_.data(); column != plan_end; ++column) {
      const char* cell = row_end;  // the cell's bytes; a short row's missing cells are empty
      size_t cell_size = 0;
      if (short_row) {
        // The row has no cell for this column.
      } else if (*next == '\t') {
        // An empty cell, the most common kind in a template.
        cell = next++;
      } else {
        // The cell ends at the first tab or "\r" (the "\r" after the row stops the scan); the
        // scan stops at every control character up to "\r" and tells those two apart.
        const char* end = next;
        for (;;) {
          end = skip_to_control(end, row_end + 1);
          if (*end == '\t') {
            cell = next;
            cell_size = static_cast<size_t>(end - next);
            next = end + 1;
            break;
          }
          if (*end == '\r') {
            cell = next;
            cell_size = static_cast<size_t>(end - next);
            // The row's end, or a lone "\r": the next cell starts after the row's next tab.
            const char* tab = end;
            while (tab != row_end && *tab != '\t') ++tab;
            if (tab == row_end) {
              short_row = column + 1 != plan_end;
            } else {
              next = tab + 1;
            }
            break;
          }
          ++end;
        }
      }
      at = format_cell(at, out, *column, std::string_view(cell, cell_size), record, record_index);
      *at++ = '\t';
    }
    if (!columns_.empty()) --at;  // the tab after the last cell
    *at++ = '\r';
    *at++ = '\n';
    out.seek(at);
    if (short_row) {
      if (recorded_ == nullptr) report_short_row(key, record_index);
      return 0;
    }
    return 1;
  }

  // Phase 1 of a table that phase 5 converts again: the row walk of convert_row, with the same
  // messages and results, calling every callback a cell would call (collectors among them) and
  // recording what each made, but formatting nothing else. replay_rows() later makes the very
  // bytes convert_row would have made, from the recording and without calling any callback.
  int collect_row(std::string_view row, const std::string* key, const Record& record, uint32_t record_index) {
    recording_.rows.push_back(row.data() == blank_row_.data() ? kBlankRow
                                                               : static_cast<uint32_t>(row.data() - template_.data()));
    row = row.substr(0, row.find("\r\n"));
    // Column c has a cell when the row holds c tabs (it starts after the c-th); a row with fewer
    // tabs than the header is short, its missing cells empty.
    size_t column = 0;  // the column whose cell starts at pos
    size_t pos = 0;
    bool short_row = false;
    for (const uint32_t needed : read_columns_) {
      const PlannedColumn& planned = columns_[needed];
      if (planned.looked_up.lookup != nullptr) {
        // A looked-up cell does not read the template's cell.
        recording_.add(true, planned.looked_up.lookup(planned.looked_up.source, planned.looked_up.offset, record));
        continue;
      }
      if (!short_row && needed > column) {
        pos = after_tabs(row, pos, needed - column);
        short_row = pos == std::string_view::npos;
        column = needed;
      }
      const std::string_view cell =
          short_row ? row.substr(row.size()) : row.substr(pos, cell_end(row, pos) - pos);
      bool made = false;
      if (planned.handler) {
        cell_.clear();
        made = planned.handler(record, record_index, cell, cell_);
        recording_.add(made, cell_);
      }
      if (!made && planned.action == PlannedColumn::Action::custom) {
        cell_.clear();
        callbacks_->format_custom(record, *planned.descriptor, planned.header, cell_);
        recording_.add(true, cell_);
      }
    }
    const size_t last = columns_.empty() ? 0 : columns_.size() - 1;
    if (!short_row && last > column) short_row = after_tabs(row, pos, last - column) == std::string_view::npos;
    if (short_row) {
      report_short_row(key, record_index);
      return 0;
    }
    return 1;
  }

  // Starts recording the rows that collect_row walks.
  void start_recording(std::string_view bin, uint32_t record_size) {
    recording_ = {};
    recording_.bin = bin;
    recording_.record_size = record_size;
  }
  // The .bin ended before the head's count of records.
  void stopped_short() { recording_.stopped_short = true; }
  // Forgets the module's callbacks: nothing of them is called once the recording is made.
  void forget_callbacks() { callbacks_ = nullptr; }

  // The rows of the recorded conversion, as convert_row writes them; nothing is logged and no
  // callback is called. out already holds the header line.
  void replay_rows(std::string& out) {
    const size_t record_size = recording_.record_size;
    recorded_ = &recording_;
    recording_.next = 0;
    expansion_row_.reset();
    expansion_count_ = 0;
    find_expansion_row();
    OutputText text(out, expected_size(recording_.rows.size()));
    for (size_t r = 0; r < recording_.rows.size(); ++r) {
      if (has_expansion_insert(static_cast<uint32_t>(r))) insert_expansion_row(text);
      const uint32_t at = recording_.rows[r];
      const std::string_view row = at == kBlankRow ? std::string_view(blank_row_) : template_.substr(at);
      const Record record(reinterpret_cast<const uint8_t*>(recording_.bin.data()) + 4 + r * record_size, record_size);
      convert_row(text, row, nullptr, record, static_cast<uint32_t>(r));
    }
    // The Expansion row due at the record the .bin no longer held.
    if (recording_.stopped_short && has_expansion_insert(static_cast<uint32_t>(recording_.rows.size()))) {
      insert_expansion_row(text);
    }
    text.finish();
    recorded_ = nullptr;
  }

 private:
  static constexpr uint32_t kBlankRow = 0xFFFFFFFFU;

  // What collect_row recorded: each record's template row (its offset, or kBlankRow) and, in
  // order, what every callback of a cell made (made or not, and its text).
  struct Recording {
    std::string_view bin;
    uint32_t record_size = 0;
    bool stopped_short = false;
    std::vector<uint32_t> rows;
    std::string cells;
    // The end of each cell in cells, its top bit set when the callback made none (a table's cells
    // made by callbacks stay far below 2 GiB: the template and the .bin are read whole).
    std::vector<uint32_t> ends;
    size_t next = 0;
    void add(bool made, std::string_view cell) {
      cells += cell;
      ends.push_back(static_cast<uint32_t>(cells.size()) | (made ? 0 : 0x80000000U));
    }
    bool take(std::string_view& cell) {
      const uint32_t start = next == 0 ? 0 : ends[next - 1] & 0x7FFFFFFFU;
      const uint32_t end = ends[next] & 0x7FFFFFFFU;
      const bool made = (ends[next] & 0x80000000U) == 0;
      ++next;
      cell = std::string_view(cells).substr(start, end - start);
      return made;
    }
  };

  static void report_short_row(const std::string* key, uint32_t record_index) {
    LOG_ERROR_LOCATION();
    if (key != nullptr) {
      log_printf("%s fail1 at lineend\r\n", key->c_str());
    } else {
      log_printf("%u fail1 at lineend\r\n", static_cast<unsigned>(record_index));
    }
  }

  void build_key_index() {
    key_index_built_ = true;
    for (size_t nl = template_.find('\n'); nl != std::string_view::npos; nl = template_.find('\n', nl + 1)) {
      const size_t start = nl + 1;
      const size_t end = cell_end(template_, start);
      if (end == template_.size()) break;
      auto& index = template_[end] == '\t' ? rows_by_key_tab_ : rows_by_key_cr_;
      index.emplace(std::string(template_.substr(start, end - start)), start);
    }
  }

  // Writes one cell at at (in the row's room) and returns its end. Cells made by a callback go
  // through out, the row written so far recorded first.
  char* format_cell(char* at, OutputText& out, const PlannedColumn& column, std::string_view template_cell,
                    const Record& record, uint32_t record_index) {
    using Action = PlannedColumn::Action;
    if (column.handler) {
      std::string_view made_cell;
      bool made;
      if (recorded_ != nullptr) {
        made = recorded_->take(made_cell);
      } else if (column.looked_up.lookup != nullptr) {
        made = true;
        made_cell = column.looked_up.lookup(column.looked_up.source, column.looked_up.offset, record);
      } else {
        cell_.clear();
        made = column.handler(record, record_index, template_cell, cell_);
        made_cell = cell_;
      }
      if (made) {
        out.seek(at);
        if (column.descriptor != nullptr) {
          out.trimmed(made_cell);
        } else {
          out.append(made_cell);
        }
        return out.cursor();
      }
    }
    const size_t offset = column.offset;
    // The common actions first, tested in turn.
    if (column.action == Action::number) {
      const uint32_t raw = (column.word_inside ? record.u32_within(offset) : record.u32(offset)) & column.mask;
      if (raw == 0) return at;
      if (column.is_signed) return write_number(at, static_cast<int32_t>(raw << column.shift) >> column.shift);
      return write_digits(at, raw);
    }
    if (column.action == Action::copy) return write_text(at, template_cell);
    switch (column.action) {
      case Action::text: {
        std::string_view text = record.text(offset, column.width);
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
        return write_text(at, text);
      }
      case Action::flag:
        // format_flags_only's cell: "1" for a set bit; its "0" and no cell are written as nothing.
        if (flag_is_set(record, *column.descriptor)) *at++ = '1';
        return at;
      case Action::custom: {
        std::string_view made_cell;
        if (recorded_ != nullptr) {
          recorded_->take(made_cell);
        } else {
          cell_.clear();
          callbacks_->format_custom(record, *column.descriptor, column.header, cell_);
          made_cell = cell_;
        }
        if (made_cell == "0") return at;
        out.seek(at);
        out.trimmed(made_cell);
        return out.cursor();
      }
      case Action::number:
      case Action::copy:
      case Action::none: return at;
    }
    return at;
  }

  std::string_view template_;
  const TableCallbacks* callbacks_;
  std::vector<PlannedColumn> columns_;
  std::vector<uint32_t> read_columns_;  // the columns whose cells a callback makes
  size_t row_room_ = 2;
  std::string blank_row_;
  std::optional<std::string_view> expansion_row_;
  uint32_t expansion_count_ = 0;
  size_t cursor_ = 0;
  size_t cursor_crlf_ = std::string_view::npos;  // the "\r\n" ending the row at cursor_, once found
  bool key_index_built_ = false;
  std::unordered_map<std::string, size_t> rows_by_key_tab_;
  std::unordered_map<std::string, size_t> rows_by_key_cr_;
  std::string cell_;
  std::string unended_row_;  // a row without "\r\n" (the template's last), "\r" added
  Recording recording_;
  Recording* recorded_ = nullptr;  // set while replaying
};

}  // namespace

namespace {

// What reading a template as CRLF text changed, said in the log as each table is read.
struct TemplateNotes {
  bool byte_order_mark = false;
  bool line_ends = false;
};

TemplateNotes template_as_crlf(std::string& text) {
  TemplateNotes notes;
  static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (std::string_view(text).starts_with(kByteOrderMark)) {
    text.erase(0, kByteOrderMark.size());
    notes.byte_order_mark = true;
  }
  size_t lone = 0;
  for (size_t nl = text.find('\n'); nl != std::string::npos; nl = text.find('\n', nl + 1)) {
    if (nl == 0 || text[nl - 1] != '\r') ++lone;
  }
  if (lone > 0) {
    std::string crlf;
    crlf.reserve(text.size() + lone);
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) crlf += '\r';
      crlf += text[i];
    }
    text.swap(crlf);
    notes.line_ends = true;
  }
  // Many editors drop the last line end: the last line is read as if it had one.
  if (!text.empty() && !std::string_view(text).ends_with("\r\n")) text += "\r\n";
  return notes;
}

void log_template_notes(const TemplateNotes& notes, const std::string& path) {
  if (notes.byte_order_mark) log_printf("byte-order mark of %s skipped\r\n", path.c_str());
  if (notes.line_ends) log_printf("line ends of %s read as CRLF\r\n", path.c_str());
}

}  // namespace

void read_template_as_crlf(std::string& text, const std::string& path) {
  log_template_notes(template_as_crlf(text), path);
}

namespace {

int check_header_cells(std::string_view header_copy, const Layout& layout, const TableCallbacks* callbacks,
                       std::vector<HeaderCell>* cells) {
  size_t bad_cell = 0;
  const bool well_formed = for_each_header_cell(
      header_copy,
      [&](std::string_view cell) {
        const ColumnDescriptor* descriptor = layout.find(normalize_column_name(cell));
        if (cells != nullptr) cells->push_back({cell, descriptor});
        if (descriptor != nullptr) return;
        const std::string text(cell);
        if (callbacks == nullptr) {
          log_printf("Unknown Field: %s\r\n", text.c_str());
        } else if (name_in_list(callbacks->accepted_columns, cell)) {
        } else if (name_in_list(callbacks->not_used_columns, cell)) {
          log_printf("Not Used Field: %s\r\n", text.c_str());
        } else if (name_in_list(callbacks->not_parsed_columns, cell)) {
          log_printf("Not Parsed Field: %s\r\n", text.c_str());
        } else {
          log_printf("Unknown Field: %s\r\n", text.c_str());
        }
      },
      &bad_cell);
  if (well_formed) return 1;
  LOG_ERROR_LOCATION();
  log_printf("invalid head at %s\r\n", std::string(header_copy.substr(bad_cell)).c_str());
  return 0;
}

}  // namespace

int check_header(std::string_view header_copy, const Layout& layout, const TableCallbacks* callbacks) {
  return check_header_cells(header_copy, layout, callbacks, nullptr);
}

namespace {

// The conversion of convert_table_text; with collect, the rows are only walked (collect_row)
// and out receives the header line alone.
int run_conversion(const TableText& input, const Layout& layout, const TableCallbacks* callbacks,
                   Conversion& conversion, std::string& out, bool collect) {
  out.clear();
  if (input.template_text.empty()) {
    LOG_FILE_ERROR("read template file fail\r\n", input.template_path);
    return 0;
  }
  const std::string_view template_text = input.template_text;
  const std::string_view bin = input.bin_bytes;
  conversion.find_expansion_row();

  const size_t header_end = template_text.find('\n');
  const std::string_view header_copy =
      template_text.substr(0, header_end == std::string_view::npos ? template_text.size() : header_end + 1);
  std::vector<HeaderCell> header_cells;
  if (check_header_cells(header_copy, layout, callbacks, &header_cells) == 0) return 0;
  conversion.prepare_columns(header_cells, static_cast<size_t>(std::max(input.record_size, 0)), input.table_name);

  if (bin.size() < 4) {
    LOG_FILE_ERROR("read bin file head fail\r\n", input.bin_path);
    return 0;
  }
  const Record head(reinterpret_cast<const uint8_t*>(bin.data()), 4);
  const uint32_t count = head.u32(0);
  const size_t size = static_cast<size_t>(std::max(input.record_size, 0));
  const size_t available = size == 0 ? count : (bin.size() - 4) / size;
  if (callbacks != nullptr && callbacks->on_record_count) {
    callbacks->on_record_count(static_cast<uint32_t>(std::min<size_t>(count, available)));
  }

  out.assign(header_copy);
  std::optional<OutputText> text;
  if (collect) {
    conversion.start_recording(bin, static_cast<uint32_t>(size));
  } else {
    text.emplace(out, conversion.expected_size(std::min<size_t>(count, available)));
  }
  auto convert_row = [&](std::string_view row, const std::string* key, const Record& record, uint32_t index) {
    return collect ? conversion.collect_row(row, key, record, index)
                   : conversion.convert_row(*text, row, key, record, index);
  };
  const bool keyed = callbacks != nullptr && static_cast<bool>(callbacks->key_of_record);
  const int shown_count = static_cast<int>(count);
  int successes = 0;
  int failures = 0;
  uint32_t r = 0;
  for (; r < count; ++r) {
    interrupt::check();
    if (conversion.has_expansion_insert(r) && !collect) conversion.insert_expansion_row(*text);
    if (r == 0) log_printf("%05d / %05d", 1, shown_count);
    if (r % 10 == 0) log_progress(static_cast<int>(r + 1), shown_count);
    if (r >= available) {
      LOG_ERROR_LOCATION();
      log_printf("read bin file line %d fail\r\n", static_cast<int>(r));
      if (collect) conversion.stopped_short();
      break;
    }
    const Record record(reinterpret_cast<const uint8_t*>(bin.data()) + 4 + static_cast<size_t>(r) * size, size);
    if (keyed) {
      std::string key = callbacks->key_of_record(record);
      trim_trailing_spaces(key);
      if (convert_row(conversion.keyed_row(key), &key, record, r) == 1) {
        ++successes;
      } else {
        LOG_ERROR_LOCATION();
        log_printf("fail at line %s\r\n", key.c_str());
        ++failures;
      }
    } else {
      if (convert_row(conversion.next_sequential_row(), nullptr, record, r) == 1) {
        ++successes;
      } else {
        LOG_ERROR_LOCATION();
        log_printf("process %.*s fail\r\n", static_cast<int>(input.table_name.size()), input.table_name.data());
        ++failures;
      }
    }
  }
  if (text) text->finish();
  log_progress(static_cast<int>(r), shown_count);
  if (failures > 0) {
    LOG_ERROR_LOCATION();
    log_printf("\r\nfinished" TXT_FULL_STOPS "total %d" TXT_FULL_STOPS "success %d" TXT_FULL_STOPS "failed %d!\r\n",
               shown_count, successes, failures);
  } else {
    log_printf("\r\nfinished" TXT_FULL_STOPS "total %d" TXT_FULL_STOPS "success %d!\r\n", shown_count, successes);
  }
  return 1;
}

}  // namespace

int convert_table_text(const TableText& input, const Layout& layout, const TableCallbacks* callbacks,
                       std::string& out) {
  Conversion conversion(input.template_text, callbacks);
  return run_conversion(input, layout, callbacks, conversion, out, false);
}

int convert_table_text_in_two_walks(const TableText& input, const Layout& layout, const TableCallbacks* callbacks,
                                    std::string& out) {
  Conversion conversion(input.template_text, callbacks);
  if (run_conversion(input, layout, callbacks, conversion, out, true) == 0) return 0;
  conversion.forget_callbacks();
  conversion.replay_rows(out);
  return 1;
}

namespace {

// The tables converted by a phase 1 whose phase 5 converts them again (see phase1_tables_held),
// by output path: their rows walked and what the callbacks made recorded, written (replayed)
// only when that phase 5 does not replace them. And the inputs that phase 1 read, by path, kept
// for the phase 5 that reads them again.
using Bytes = std::shared_ptr<const std::string>;
struct HeldTable {
  int module;
  fs::path path;
  std::string header;
  Bytes template_text;
  Bytes bin;
  std::unique_ptr<Conversion> conversion;
};
struct KeptInput {
  int module;
  Bytes bytes;
  TemplateNotes notes;
};

HeldTableCounts g_held_counts;

std::map<std::string, HeldTable>& held_tables() {
  static std::map<std::string, HeldTable> held;
  return held;
}

std::map<std::string, KeptInput>& kept_inputs() {
  static std::map<std::string, KeptInput> kept;
  return kept;
}

// The kept inputs are taken by the workers of a run too (base/release.h).
std::mutex g_kept_mutex;

// The input's bytes: those phase 1 kept (taken, its notes logged again), or the file's, with
// a template read as CRLF text (notes given).
Bytes read_input(const fs::path& path, TemplateNotes* notes) {
  {
    const std::lock_guard lock(g_kept_mutex);
    auto& kept = kept_inputs();
    if (auto found = kept.find(path.string()); found != kept.end()) {
      if (notes != nullptr) *notes = found->second.notes;
      Bytes bytes = std::move(found->second.bytes);
      kept.erase(found);
      return bytes;
    }
  }
  std::optional<std::string> bytes = files::read_file(path);
  if (!bytes) return nullptr;
  if (notes != nullptr) *notes = template_as_crlf(*bytes);
  return std::make_shared<const std::string>(std::move(*bytes));
}

}  // namespace

int convert_table(const RunDirs& dirs, std::string_view table_name, int32_t record_size, const Layout& layout,
                  const TableCallbacks* callbacks, std::string_view bin_file_path) {
  const std::string name(table_name);
  const fs::path template_path = files::find_input(dirs.template_dir, name + ".txt");
  const fs::path bin_file =
      bin_file_path.empty() ? files::find_input(dirs.bin_dir, name + ".bin") : fs::path(std::string(bin_file_path));
  const fs::path output_path = fs::path(dirs.output_dir) / (name + ".txt");
  const bool held = phase1_tables_held();

  TemplateNotes notes;
  const Bytes tmpl = read_input(template_path, &notes);
  if (!tmpl) {
    LOG_FILE_ERROR("open template file fail\r\n", template_path.string());
    return 0;
  }
  log_template_notes(notes, template_path.string());
  const Bytes bin = read_input(bin_file, nullptr);
  if (!bin) {
    LOG_FILE_ERROR("open bin file fail\r\n", bin_file.string());
    return 0;
  }
  if (same_file(template_path, output_path) || same_file(bin_file, output_path)) {
    LOG_ERROR_LOCATION();
    log_printf("output file %s is an input of this table: not converted\r\n", output_path.string().c_str());
    return 0;
  }
  // The output is written to a temporary beside it and renamed over it once it is whole: a
  // table that fails, or whose file cannot be written, leaves an earlier file as it was. A held
  // table is written later, or never when phase 5 replaces it.
  files::OutputFile out_file;
  if (held ? !files::OutputFile::can_open(output_path) : !out_file.open(output_path)) {
    LOG_FILE_ERROR("create txt file fail\r\n", output_path.string());
    return 0;
  }
  const TableText input{table_name, *tmpl, *bin, template_path.string(), bin_file.string(), record_size};
  std::string out;
  if (held) {
    auto conversion = std::make_unique<Conversion>(*tmpl, callbacks);
    if (run_conversion(input, layout, callbacks, *conversion, out, true) == 0) return 0;
    conversion->forget_callbacks();
    const int module = running_module();
    held_tables()[output_path.string()] = HeldTable{module, output_path, std::move(out), tmpl, bin, std::move(conversion)};
    ++g_held_counts.kept;
    const std::lock_guard lock(g_kept_mutex);
    kept_inputs()[template_path.string()] = KeptInput{module, tmpl, notes};
    kept_inputs()[bin_file.string()] = KeptInput{module, bin, {}};
    return 1;
  }
  if (convert_table_text(input, layout, callbacks, out) == 0) return 0;
  if (!out_file.commit(out)) {
    LOG_FILE_ERROR("write txt file fail\r\n", output_path.string());
    return 0;
  }
  release::on_driver([path = output_path.string()] { held_tables().erase(path); });
  return 1;
}

bool write_held_tables(int module) {
  bool written = true;
  auto& held = held_tables();
  for (auto it = held.begin(); it != held.end();) {
    HeldTable& table = it->second;
    if (table.module != module) {
      ++it;
      continue;
    }
    std::string bytes = std::move(table.header);
    table.conversion->replay_rows(bytes);
    ++g_held_counts.written;
    files::OutputFile file;
    if (!file.open(table.path)) {
      LOG_FILE_ERROR("create txt file fail\r\n", table.path.string());
      written = false;
    } else if (!file.commit(bytes)) {
      LOG_FILE_ERROR("write txt file fail\r\n", table.path.string());
      written = false;
    }
    it = held.erase(it);
  }
  const std::lock_guard lock(g_kept_mutex);
  std::erase_if(kept_inputs(), [module](const auto& entry) { return entry.second.module == module; });
  return written;
}

HeldTableCounts held_table_counts() { return g_held_counts; }

void forget_held_tables() {
  held_tables().clear();
  const std::lock_guard lock(g_kept_mutex);
  kept_inputs().clear();
}
