// The text tables read by txtrebuild-changes and txtrebuild-merge: how a table file is split into
// cells, which files of a folder are tables, how tables of several folders pair by name, and how
// the rows and columns of two versions of a table are identified with each other.
//
// A table is a file whose name ends in ".txt" (any case). Its lines end in "\r\n" or "\n" (a last
// line without one counts, a final empty line does not), its cells are separated by tabs and its
// first line is the header. Columns are identified by header text (the i-th occurrence of a text
// with the i-th occurrence in the other version); rows by their first cell (the row's name) when
// that cell is non-empty and unique in every version looked at together, otherwise by position
// (the row's name is then its number, the first data row being 1). A cell that is missing in a
// version (row or column not there, short row) is the empty text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "mapped_file.h"

namespace table_text {

namespace fs = std::filesystem;

// Work on a text smaller than this stays on the calling thread: starting, waking and joining
// threads costs more than they save on it (tables of a game are mostly far smaller).
inline constexpr size_t kThreadBytes = size_t{1} << 20;

// An allocator whose elements a vector leaves uninitialised when it is resized without a value
// (rows are made without being cleared first: their pages are first touched by the threads
// that put the lines in place).
template <class T>
struct Uncleared : std::allocator<T> {
  using value_type = T;
  Uncleared() noexcept = default;
  template <class U>
  Uncleared(const Uncleared<U>&) noexcept {}
  template <class U>
  struct rebind {
    using other = Uncleared<U>;
  };
  template <class U>
  void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(at)) U;
  }
  template <class U, class... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
};

// Appends the cells of a line (or of a part of one, from a cell's start to a cell's end), at most
// `limit` of them.
void split_cells(std::string_view line, size_t limit, std::vector<std::string_view>& cells);

// An index that is not there: a row or column one version lacks, a table one folder lacks.
inline constexpr size_t kNone = std::numeric_limits<size_t>::max();

struct Matching;

// A table as its lines: the header split into cells, each data row kept as the bytes of its line
// (a view into the text it was parsed from, without the line end) and split into cells only when
// asked. Most rows of two versions of a table are equal byte for byte, so the companions compare
// lines first and split only those that differ (split_row, into a vector the caller reuses); the
// rows a page shows are split as it asks for their cells, row after row (row, cell: the last row
// asked for is kept split). A data row's cells are those under the header's columns: cells past
// them are dropped, and a short row has fewer.
class Table {
 public:
  std::vector<std::string_view> header;

  size_t rows() const { return rows_; }
  // The size of the text parsed.
  size_t text_bytes() const { return text_bytes_; }
  // Row r's line, without its line end.
  std::string_view line(size_t r) const { return {lines_[r].data, lines_[r].size}; }
  // Row r's first cell (its name when rows go by name).
  std::string_view first_cell(size_t r) const { return line(r).substr(0, line(r).find('\t')); }
  // Whether row r's line ends in "\r\n" in the text.
  bool ends_in_crlf(size_t r) const {
    const char* end = lines_[r].data + lines_[r].size;
    return end < text_end_ && *end == '\r';
  }
  // Whether row r has exactly the header's cells, so that its cells joined by tabs are its line.
  bool line_is_written_row(size_t r) const;
  // Row r's cells into `cells` (what it held is replaced); the views point into the text.
  void split_row(size_t r, std::vector<std::string_view>& cells) const;
  // Row r's cells (the views point into the text; the span lasts until another row is asked for).
  std::span<const std::string_view> row(size_t r) const;
  // The cell of row r under column c; empty when the row is shorter (r and c may be kNone).
  std::string_view cell(size_t r, size_t c) const {
    if (r == kNone || c == kNone) return {};
    const std::span<const std::string_view> cells = row(r);
    return c < cells.size() ? cells[c] : std::string_view();
  }

  // The hash of row r's first cell, taken as the table is parsed (while its line is at hand).
  uint64_t name_hash(size_t r) const { return name_hashes_[r]; }
  static uint64_t hash_name(std::string_view name);

  // The rows by the hashes of their first cells, made on first use: in parts by the top bits of
  // the hashes (one part for a small table, so that threads can make the parts of a large one
  // at once), each part a power of two of slots, at least a third more than its rows, each
  // slot a row + 1 (0 for none) with the high half of its hash; `unique_names` whether every
  // first cell is non-empty and no two are equal (never for a table of 2^32 - 1 rows or more,
  // which then go by position).
  struct NameIndex {
    struct Slot {
      uint32_t tag;
      uint32_t row;
    };
    struct Part {
      size_t first;  // its first slot
      size_t mask;   // its slots - 1
    };
    std::unique_ptr<Slot[]> slots;
    std::vector<Part> parts;
    unsigned part_shift = 64;  // a hash's part: hash >> part_shift (with more than one part)
    bool unique_names = true;
    // The first row whose first cell is `name` (of this hash), or kNone.
    size_t find(const Table& table, std::string_view name, uint64_t hash) const;
    // Asks for the slot of a hash to be brought near ahead of a find.
    void prefetch(uint64_t hash) const;
  };
  const NameIndex& names() const;

  // A row's line as a trivial pair, so that a table's rows are made without being cleared first
  // (Uncleared). The lines of a part of a text (from a line's start up to the first line starting
  // at `to` or later), each with the hash of its first cell, are appended by find_lines: true
  // when a first cell is empty.
  struct Line {
    const char* data;
    size_t size;
  };
  using Lines = std::vector<Line, Uncleared<Line>>;
  using Hashes = std::vector<uint64_t, Uncleared<uint64_t>>;
  static bool find_lines(std::string_view text, size_t from, size_t to, Lines& lines, Hashes& hashes);

 private:
  friend Table parse_table(std::string_view text);
  friend void parse_tables(std::span<const std::string_view> texts, std::span<Table> tables, size_t indexed);
  friend Matching match_named_rows(const Table& first, const Table& second, bool& by_name,
                                   std::vector<char>* same_lines);
  // Room for `rows` rows, not cleared.
  void make_rows(size_t rows);
  // The rows found whole on one thread, taken over as they are.
  void take_rows(Lines& lines, Hashes& hashes);
  // The name index made in steps, so that threads can share them (make_names): its parts laid
  // out, then each part's rows entered (true when a name repeats).
  friend void make_names(std::span<Table> tables, size_t threads);
  bool start_names(size_t parts) const;
  bool enter_names(size_t part) const;
  size_t rows_ = 0;
  const char* text_end_ = nullptr;  // the end of the text parsed
  size_t text_bytes_ = 0;
  Lines lines_;
  Hashes name_hashes_;
  bool empty_name_ = false;  // some row's first cell is empty
  // The last row split by row(), and its cells.
  mutable size_t kept_row_ = kNone;
  mutable std::vector<std::string_view> kept_cells_;
  mutable NameIndex names_;
  mutable bool names_made_ = false;
};

Table parse_table(std::string_view text);

// Parses several texts, the first `indexed` of them with their rows' name index made
// (Table::names; the others' is made on first use): the lines of large texts found in parts on
// threads of their own, then each table joined and indexed on a thread.
void parse_tables(std::span<const std::string_view> texts, std::span<Table> tables, size_t indexed = kNone);

// Has the memory the program frees kept for what it allocates next, rather than a large block
// given back to the system as it is freed and a fresh one mapped for the next (whose pages are
// then faulted in again, by threads at once; giving them back costs the thread that frees).
// Called once, before the tables are read.
void keep_freed_memory();

// How many threads the companions split work over: the processors, at most 8.
size_t thread_parts();

// Runs work(k) for each k below `parts`, part 0 on the calling thread and the others on threads
// of their own (on the calling thread when no thread can be had); what a part raises is raised
// once every part has ended.
void on_threads(size_t parts, const std::function<void(size_t)>& work);

// The threads worth going through `rows` rows of a table of `bytes` bytes (1 for a small table),
// and the rows [first, second) of thread t of `threads`.
size_t row_threads(size_t rows, size_t bytes);
std::pair<size_t, size_t> share(size_t rows, size_t threads, size_t t);

// Rows or columns of two versions identified with each other: for each index of one version the
// index of the same row or column in the other one, or kNone when that version lacks it.
struct Matching {
  std::vector<size_t> first_of_second;
  std::vector<size_t> second_of_first;
};

// Columns by header text, the i-th occurrence of a text with the i-th.
Matching match_columns(const std::vector<std::string_view>& first, const std::vector<std::string_view>& second);

// True when every data row's first cell is non-empty and unique in the table.
bool has_row_names(const Table& table);

// Whether the rows of these versions of a table are identified by name: when every one of them
// has row names; otherwise by position.
bool rows_by_name(std::initializer_list<const Table*> versions);

// Rows by name (by_name) or by position. With `same_lines`, for each row of the second version
// whether its line is byte for byte the line of the row it is identified with (0 for a row the
// first lacks): found while the pair is at hand.
Matching match_rows(const Table& first, const Table& second, bool by_name, std::vector<char>* same_lines = nullptr);

// Rows as match_rows identifies them, by name when `by_name` is given true (the other versions
// looked at together have row names) and both FIRST and SECOND have row names, else by position;
// `by_name` is left telling which. SECOND needs no name index (parse_tables may leave it out):
// its names are unique when no two of its rows find the same row of FIRST and no two of those
// FIRST lacks have the same name.
Matching match_named_rows(const Table& first, const Table& second, bool& by_name,
                          std::vector<char>* same_lines = nullptr);

// Rows by name of two versions, through a third (the middle) whose rows are already identified
// with both: a row of the second that the middle has is the row the middle's row has in the first
// (their names are equal), so only rows the middle lacks are looked up by name. For versions that
// all have row names.
Matching match_rows_through(const Table& first, const Table& second, const Matching& first_middle,
                            const Matching& middle_second);

// The name of row r: its first cell, or its number when rows go by position.
std::string row_name(const Table& table, size_t r, bool by_name);

// A file's bytes: a large regular file mapped read-only (mapped_file.h), any other read whole into
// memory that is not cleared first and that the next file read into it reuses when it fits (a
// table's bytes are most of what the companions hold, and the pages of fresh memory cost more
// than reading into them). The bytes last until the next read or clear.
class FileBytes {
 public:
  std::string_view view() const { return mapped_.mapped() ? mapped_.view() : std::string_view(data_.get(), size_); }
  size_t size() const { return view().size(); }
  void clear() {
    mapped_.unmap();
    size_ = 0;
  }
  // Whether the bytes are still the file's: false when the file was mapped and has since been
  // cut short or rewritten (asked once the bytes have been used, before anything made of them
  // is written). Bytes read are the program's own and always are.
  bool unchanged() const { return mapped_.unchanged(); }

 private:
  friend bool read_bytes(const fs::path& path, FileBytes& bytes);
  MappedFile mapped_;
  std::unique_ptr<char[]> data_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

// Reads a file whole into `bytes` (what they held is replaced); false when it cannot be read.
bool read_bytes(const fs::path& path, FileBytes& bytes);

// A table file of a folder: its name (as bytes; UTF-8 on Windows) and its path.
struct TableFile {
  std::string name;
  fs::path path;
};

// The table files of a folder in byte order of their names; false with `error` set when the
// folder is missing, is not a folder or cannot be listed.
bool list_tables(const fs::path& dir, std::vector<TableFile>& tables, std::string& error);

// Tables of two folders paired by name ignoring ASCII case. Within a group of names that differ
// only by case, names that are exactly equal pair first, then the rest in byte order; what is
// left over is in one folder only. Indexes point into the two lists given.
struct Pairing {
  std::vector<std::pair<size_t, size_t>> pairs;  // (before, after), by AFTER name in byte order
  std::vector<size_t> only_before;
  std::vector<size_t> only_after;
};

Pairing pair_tables(const std::vector<TableFile>& before, const std::vector<TableFile>& after);

// One table of three folders: its index in each list, kNone where a folder lacks it. Its name is
// the second folder's (mine), else the third folder's (theirs), else the first's (base).
struct TableGroup {
  std::string_view name;
  size_t base = kNone;
  size_t mine = kNone;
  size_t theirs = kNone;
};

// Tables of three folders paired as pair_tables pairs two: the second with the third first, then
// each of those with the first by its name. In byte order of the names.
std::vector<TableGroup> group_tables(const std::vector<TableFile>& base, const std::vector<TableFile>& mine,
                                     const std::vector<TableFile>& theirs);

// A path as bytes for messages: the native narrow form, or UTF-8 when that cannot represent it.
std::string display(const fs::path& path);

}  // namespace table_text
