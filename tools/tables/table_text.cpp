#include "table_text.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <fstream>
#include <functional>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "base/files.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if !defined(_WIN32)
#include <pthread.h>
#include <signal.h>
#endif

namespace table_text {

namespace {

constexpr uint64_t kTabs = 0x0909090909090909ULL;
constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;

// The high bit of each byte of the eight at `at` set exactly where that byte is a tab (a byte of
// word ^ kTabs is zero there).
uint64_t tab_bits(const char* at) {
  uint64_t word;
  std::memcpy(&word, at, 8);
  const uint64_t x = word ^ kTabs;
  return ~(((x & kLow7) + kLow7) | x | kLow7);
}

}  // namespace

// The tabs are found eight bytes at a time (cells are mostly a byte or two: a library search per
// cell costs more than the cell).
void split_cells(std::string_view line, size_t limit, std::vector<std::string_view>& cells) {
  if (limit == 0) return;
  const char* const begin = line.data();
  const size_t size = line.size();
  size_t start = 0;
  size_t left = limit;  // the cells still to take; those past the header's are left out
  size_t at = 0;
  for (; at + 8 <= size; at += 8) {
    for (uint64_t bits = tab_bits(begin + at); bits != 0; bits &= bits - 1) {
      const size_t tab = at + static_cast<size_t>(std::countr_zero(bits)) / 8;
      cells.emplace_back(begin + start, tab - start);
      start = tab + 1;
      if (--left == 0) return;
    }
  }
  for (; at < size; ++at) {
    if (begin[at] != '\t') continue;
    cells.emplace_back(begin + start, at - start);
    start = at + 1;
    if (--left == 0) return;
  }
  cells.emplace_back(begin + start, size - start);
}

namespace {

// A part of a text whose lines are found on one thread: from `from` (a line's start) up to the
// first line starting at `to` or later; its first line's index among the table's rows.
struct Part {
  size_t table;
  size_t from;
  size_t to;
  size_t first_row = 0;
  Table::Lines lines;
  Table::Hashes hashes;
  bool empty_name = false;
};

}  // namespace

// The lines of a part, each with the hash of its first cell, appended; whether some first cell
// is empty.
bool Table::find_lines(std::string_view text, size_t from, size_t to, Lines& lines, Hashes& hashes) {
  bool empty_name = false;
  size_t start = from;
  while (start < to) {
    size_t end = text.find('\n', start);
    size_t next = end + 1;
    if (end == std::string_view::npos) {
      end = text.size();  // a last line without a line end
      next = end;
    } else if (end > start && text[end - 1] == '\r') {
      --end;
    }
    const std::string_view line = text.substr(start, end - start);
    if (lines.empty()) {
      // Room for a quarter more rows than the rest of the part holds lines as long as the first
      // (rows of a table are much alike), so that the rows are rarely moved as they grow.
      const size_t rows = (to - start) / (line.size() + 2) + 16;
      lines.reserve(rows + rows / 4);
      hashes.reserve(rows + rows / 4);
    }
    lines.push_back({line.data(), line.size()});
    const size_t tab = line.find('\t');
    hashes.push_back(hash_name(tab == std::string_view::npos ? line : line.substr(0, tab)));
    empty_name = empty_name || tab == 0 || line.empty();
    start = next;
  }
  return empty_name;
}

namespace {

// Where the header line ends: the start of the first data row (the text's size when none).
size_t after_header(std::string_view text, std::vector<std::string_view>& header) {
  if (text.empty()) return 0;
  size_t end = text.find('\n');
  size_t next = end + 1;
  if (end == std::string_view::npos) {
    end = text.size();
    next = end;
  } else if (end > 0 && text[end - 1] == '\r') {
    --end;
  }
  split_cells(text.substr(0, end), kNone, header);
  return next;
}

}  // namespace

void Table::make_rows(size_t rows) {
  rows_ = rows;
  lines_.resize(rows);
  name_hashes_.resize(rows);
}

void Table::take_rows(Lines& lines, Hashes& hashes) {
  rows_ = lines.size();
  lines_.swap(lines);
  name_hashes_.swap(hashes);
}

Table parse_table(std::string_view text) {
  Table table;
  table.text_end_ = text.data() + text.size();
  table.text_bytes_ = text.size();
  const size_t body = after_header(text, table.header);
  Table::Lines lines;
  Table::Hashes hashes;
  table.empty_name_ = Table::find_lines(text, body, text.size(), lines, hashes);
  table.take_rows(lines, hashes);
  return table;
}

void keep_freed_memory() {
#if defined(__GLIBC__)
  // Blocks up to the most glibc allows (32 MiB) come from its heaps; what is freed stays there.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

size_t thread_parts() {
  // Asked once: the system is asked through a file read each time.
  static const size_t parts = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
  return parts;
}

namespace {

// Threads kept from one on_threads to the next: starting a thread (its stack mapped, the thread
// made and joined) costs tens of microseconds, and the companions share out several steps of
// each large table. They wait between rounds, with every signal blocked (the program's
// handler runs on its other threads, as before there were kept ones), and end with the
// program; they are never destroyed, so that none is left waiting on something gone.
class KeptThreads {
 public:
  static KeptThreads& threads() {
    static KeptThreads* const kept = new KeptThreads;
    return *kept;
  }
  // Held by the on_threads using the threads (another at once makes threads of its own).
  std::mutex in_use;

  // Has task(k) run for k = 1 .. up to `wanted` on kept threads, starting any missing; how many
  // were given a part (fewer when no more threads can be had).
  size_t start(size_t wanted, const std::function<void(size_t)>& task) {
    std::unique_lock lock(mutex_);
    while (count_ < wanted && add_thread(count_ + 1)) ++count_;
    task_ = &task;
    given_ = std::min(wanted, count_);
    running_ = given_;
    ++round_;
    lock.unlock();
    wake_.notify_all();
    return given_;
  }
  // Waits until every part given has ended.
  void wait() {
    std::unique_lock lock(mutex_);
    ended_.wait(lock, [&] { return running_ == 0; });
    task_ = nullptr;
  }

 private:
  bool add_thread(size_t index) {
#if !defined(_WIN32)
    // The thread starts with every signal blocked (it takes the mask of the thread making it).
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
#endif
    bool made = true;
    try {
      std::thread([this, index] { serve(index); }).detach();
    } catch (...) {
      made = false;
    }
#if !defined(_WIN32)
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
#endif
    return made;
  }
  void serve(size_t index) {
    size_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return round_ != seen; });
      seen = round_;
      if (index > given_) continue;
      const std::function<void(size_t)>* const task = task_;
      lock.unlock();
      (*task)(index);
      lock.lock();
      if (--running_ == 0) ended_.notify_one();
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable ended_;
  const std::function<void(size_t)>* task_ = nullptr;
  size_t count_ = 0;    // threads made
  size_t round_ = 0;    // rounds started
  size_t given_ = 0;    // threads given a part of this round: those numbered 1 .. given_
  size_t running_ = 0;  // of those, the ones whose part has not ended
};

}  // namespace

void on_threads(size_t parts, const std::function<void(size_t)>& work) {
  if (parts == 0) return;
  if (parts == 1) {
    work(0);
    return;
  }
  // What went wrong in a thread (no memory) is raised here, once every thread has ended.
  std::vector<std::exception_ptr> failed(parts);
  const std::function<void(size_t)> run = [&](size_t k) {
    try {
      work(k);
    } catch (...) {
      failed[k] = std::current_exception();
    }
  };
  KeptThreads& kept = KeptThreads::threads();
  if (std::unique_lock use(kept.in_use, std::try_to_lock); use.owns_lock()) {
    const size_t given = kept.start(parts - 1, run);
    // The parts no thread could be had for are done here.
    for (size_t k = given + 1; k < parts; ++k) run(k);
    run(0);
    kept.wait();
  } else {
    std::vector<std::thread> threads;
    threads.reserve(parts - 1);
    try {
      for (size_t k = 1; k < parts; ++k) threads.emplace_back(run, k);
    } catch (...) {
      // No more threads: the parts without one are done here.
    }
    for (size_t k = threads.size() + 1; k < parts; ++k) run(k);
    run(0);
    for (std::thread& thread : threads) thread.join();
  }
  for (const std::exception_ptr& failure : failed) {
    if (failure) std::rethrow_exception(failure);
  }
}

// The name indexes of tables, made on up to `threads` threads at once.
void make_names(std::span<Table> tables, size_t threads);
// Rows whose names are worth a part of an index of their own.
constexpr size_t kNamesPerPart = 8192;

void parse_tables(std::span<const std::string_view> texts, std::span<Table> tables, size_t indexed) {
  // A text is cut into parts of at least this size (each beginning with a line), whose lines are
  // counted, then found, at once on threads of their own.
  constexpr size_t kPartBytes = size_t{1} << 20;
  const size_t most = thread_parts();
  std::vector<Part> parts;
  bool large = false;  // some text is worth threads
  for (size_t k = 0; k < texts.size(); ++k) {
    const std::string_view text = texts[k];
    tables[k] = Table();
    tables[k].text_end_ = text.data() + text.size();
    tables[k].text_bytes_ = text.size();
    const size_t body = after_header(text, tables[k].header);
    const size_t count = std::clamp<size_t>((text.size() - body) / kPartBytes, 1, most);
    large = large || text.size() >= kThreadBytes;
    size_t from = body;
    for (size_t p = 0; p < count; ++p) {
      // The part ends where the first line at or past its share of the text starts.
      size_t to = text.size();
      if (p + 1 < count) {
        const size_t share = body + (text.size() - body) / count * (p + 1);
        const size_t line_end = text.find('\n', share - 1);
        to = line_end == std::string_view::npos ? text.size() : std::max(from, line_end + 1);
      }
      parts.push_back({k, from, to, 0, {}, {}, false});
      from = to;
    }
  }
  // The parts spread over the threads in turn: their lines found, then (the tables' rows made)
  // put in place, the parts' own rows given back once the threads have ended. A table found in
  // one part takes that part's rows over as they are.
  const size_t threads = large ? std::min(most, parts.size()) : 1;  // small tables: no thread
  on_threads(threads, [&](size_t t) {
    for (size_t p = t; p < parts.size(); p += threads) {
      Part& part = parts[p];
      part.empty_name = Table::find_lines(texts[part.table], part.from, part.to, part.lines, part.hashes);
    }
  });
  std::vector<size_t> rows(texts.size(), 0);
  std::vector<size_t> table_parts(texts.size(), 0);
  for (Part& part : parts) {
    part.first_row = rows[part.table];
    rows[part.table] += part.lines.size();
    ++table_parts[part.table];
    tables[part.table].empty_name_ = tables[part.table].empty_name_ || part.empty_name;
  }
  bool copied = false;
  for (Part& part : parts) {
    if (table_parts[part.table] == 1) {
      tables[part.table].take_rows(part.lines, part.hashes);
    } else if (part.first_row == 0) {
      tables[part.table].make_rows(rows[part.table]);
      copied = true;
    }
  }
  if (copied) {
    on_threads(threads, [&](size_t t) {
      for (size_t p = t; p < parts.size(); p += threads) {
        const Part& part = parts[p];
        if (table_parts[part.table] == 1) continue;
        std::copy(part.lines.begin(), part.lines.end(), tables[part.table].lines_.begin() + part.first_row);
        std::copy(part.hashes.begin(), part.hashes.end(),
                  tables[part.table].name_hashes_.begin() + part.first_row);
      }
    });
  }
  parts.clear();
  // The name indexes, every thread entering a share of each table's rows.
  make_names(tables.first(std::min(indexed, tables.size())), most);
}

bool Table::line_is_written_row(size_t r) const {
  // The tabs counted eight bytes at a time, the bits of each word added up by a multiplication
  // (each byte then 0 or 1).
  const std::string_view text = line(r);
  size_t tabs = 0;
  size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    tabs += static_cast<size_t>(((tab_bits(text.data() + at) >> 7) * 0x0101010101010101ULL) >> 56);
  }
  for (; at < text.size(); ++at) tabs += text[at] == '\t';
  return tabs + 1 == header.size();
}

void Table::split_row(size_t r, std::vector<std::string_view>& cells) const {
  cells.clear();
  split_cells(line(r), header.size(), cells);
}

std::span<const std::string_view> Table::row(size_t r) const {
  if (r != kept_row_) {
    split_row(r, kept_cells_);
    kept_row_ = r;
  }
  return kept_cells_;
}

uint64_t Table::hash_name(std::string_view name) { return std::hash<std::string_view>()(name); }

size_t Table::NameIndex::find(const Table& table, std::string_view name, uint64_t hash) const {
  if (parts.empty()) return kNone;
  const Part& part = parts[parts.size() == 1 ? 0 : hash >> part_shift];
  const Slot* const slots = this->slots.get() + part.first;
  const uint32_t tag = static_cast<uint32_t>(hash >> 32);
  for (size_t s = hash & part.mask;; s = (s + 1) & part.mask) {
    const Slot slot = slots[s];
    if (slot.row == 0) return kNone;
    if (slot.tag == tag && table.first_cell(slot.row - 1) == name) return slot.row - 1;
  }
}

void Table::NameIndex::prefetch([[maybe_unused]] uint64_t hash) const {
#if defined(__GNUC__)
  if (parts.empty()) return;
  const Part& part = parts[parts.size() == 1 ? 0 : hash >> part_shift];
  __builtin_prefetch(slots.get() + part.first + (hash & part.mask));
#endif
}

const Table::NameIndex& Table::names() const {
  if (names_made_) return names_;
  if (start_names(1) && enter_names(0)) names_.unique_names = false;
  return names_;
}

bool Table::start_names(size_t parts) const {
  names_made_ = true;
  NameIndex& index = names_;
  if (rows_ >= std::numeric_limits<uint32_t>::max()) {
    index.unique_names = false;
    return false;
  }
  index.unique_names = !empty_name_;
  // The rows of each part (the top bits of their hashes), and room for a third as many again.
  unsigned bits = 0;
  while ((size_t{2} << bits) <= parts) ++bits;
  index.part_shift = 64 - bits;
  std::vector<size_t> counts(size_t{1} << bits, 0);
  if (bits == 0) {
    counts[0] = rows_;
  } else {
    for (size_t r = 0; r < rows_; ++r) ++counts[name_hashes_[r] >> index.part_shift];
  }
  index.parts.clear();
  size_t first = 0;
  for (const size_t count : counts) {
    size_t size = 16;
    while (size < count + count / 3) size *= 2;
    index.parts.push_back({first, size - 1});
    first += size;
  }
  index.slots = std::make_unique_for_overwrite<NameIndex::Slot[]>(first);
  return true;
}

bool Table::enter_names(size_t p) const {
  const NameIndex::Part part = names_.parts[p];
  NameIndex::Slot* const slots = names_.slots.get() + part.first;
  std::fill(slots, slots + part.mask + 1, NameIndex::Slot{0, 0});
  const bool all = names_.parts.size() == 1;
  bool repeated = false;
  for (size_t r = 0; r < rows_; ++r) {
    const uint64_t hash = name_hashes_[r];
    if (!all && hash >> names_.part_shift != p) continue;
    const NameIndex::Slot entry = {static_cast<uint32_t>(hash >> 32), static_cast<uint32_t>(r + 1)};
    // The first row of a name is the one found; a later row of the same name is not entered.
    for (size_t s = hash & part.mask;; s = (s + 1) & part.mask) {
      const NameIndex::Slot slot = slots[s];
      if (slot.row == 0) {
        slots[s] = entry;
        break;
      }
      if (slot.tag == entry.tag && first_cell(slot.row - 1) == first_cell(r)) {
        repeated = true;
        break;
      }
    }
  }
  return repeated;
}

void make_names(std::span<Table> tables, size_t threads) {
  // Each table's index in parts of their own (by the top bits of the names' hashes), one to a
  // thread at a time; each part's rows entered in order.
  struct Task {
    size_t table;
    size_t part;
  };
  // A small table's index is one part (no rows counted out to parts); when every table is small,
  // all are made on the calling thread.
  std::vector<Task> tasks;
  bool large = false;
  for (size_t k = 0; k < tables.size(); ++k) {
    if (tables[k].names_made_) continue;
    const bool worth = tables[k].text_bytes_ >= kThreadBytes;
    large = large || worth;
    const size_t parts = worth ? std::clamp<size_t>(tables[k].rows_ / kNamesPerPart, 1, threads) : 1;
    if (!tables[k].start_names(parts)) continue;
    for (size_t p = 0; p < tables[k].names_.parts.size(); ++p) tasks.push_back({k, p});
  }
  if (!large) {
    for (const Task& task : tasks) {
      if (tables[task.table].enter_names(task.part)) tables[task.table].names_.unique_names = false;
    }
    return;
  }
  std::vector<char> repeated(tasks.size(), 0);
  const size_t used = std::min(threads, tasks.size());
  on_threads(used, [&](size_t t) {
    for (size_t i = t; i < tasks.size(); i += used) repeated[i] = tables[tasks[i].table].enter_names(tasks[i].part);
  });
  for (size_t i = 0; i < tasks.size(); ++i) {
    if (repeated[i] != 0) tables[tasks[i].table].names_.unique_names = false;
  }
}

// Repeated texts pair in order, first with first. With A, B, A against A, A, A, the second list's
// columns 0 and 1 get 0 and 2, and its column 2 gets kNone.
Matching match_columns(const std::vector<std::string_view>& first, const std::vector<std::string_view>& second) {
  Matching columns;
  columns.first_of_second.assign(second.size(), kNone);
  columns.second_of_first.assign(first.size(), kNone);
  // Each FIRST text leads to its next unpaired occurrence; each occurrence to the next of its
  // text (chained while the texts are read, through the last occurrence seen).
  struct Occurrences {
    size_t next_unpaired;
    size_t last;
  };
  std::unordered_map<std::string_view, Occurrences> texts;
  texts.reserve(first.size());
  std::vector<size_t> next_same(first.size(), kNone);
  for (size_t i = 0; i < first.size(); ++i) {
    auto [found, inserted] = texts.try_emplace(first[i], Occurrences{i, i});
    if (!inserted) {
      // Link from the old last occurrence before moving last on, or the chain would point to
      // itself.
      next_same[found->second.last] = i;
      found->second.last = i;
    }
  }
  for (size_t j = 0; j < second.size(); ++j) {
    auto found = texts.find(second[j]);
    if (found == texts.end() || found->second.next_unpaired == kNone) continue;
    const size_t i = found->second.next_unpaired;
    columns.first_of_second[j] = i;
    columns.second_of_first[i] = j;
    found->second.next_unpaired = next_same[i];
  }
  return columns;
}

bool has_row_names(const Table& table) { return table.names().unique_names; }

// One unsuitable version sends all of them to matching by position. The pointers must not be null.
bool rows_by_name(std::initializer_list<const Table*> versions) {
  return std::all_of(versions.begin(), versions.end(), [](const Table* table) { return has_row_names(*table); });
}

namespace {

// Rows worth a thread of their own when rows are gone through.
constexpr size_t kRowsPerThread = 8192;

}  // namespace

size_t row_threads(size_t rows, size_t bytes) {
  return bytes < kThreadBytes ? 1 : std::clamp<size_t>(rows / kRowsPerThread, 1, thread_parts());
}

std::pair<size_t, size_t> share(size_t rows, size_t threads, size_t t) {
  return {rows / threads * t, t + 1 == threads ? rows : rows / threads * (t + 1)};
}

namespace {

// Rows [from, to) of SECOND looked up by name in FIRST, entered in `rows` (and `same_lines`); the
// rows FIRST lacks appended to `missing` when asked. The rows found are counted. A row of FIRST
// is entered through an atomic reference, so that threads sharing SECOND's rows out may find
// the same row of FIRST (SECOND's names are then not unique, which the caller finds from the
// count) without a race.
size_t find_by_name(const Table& first, const Table& second, size_t from, size_t to, Matching& rows,
                    std::vector<char>* same_lines, std::vector<size_t>* missing) {
  const Table::NameIndex& first_names = first.names();
  const bool unique_first = first_names.unique_names;
  size_t found_rows = 0;
  const auto enter = [&](size_t r, size_t found) {
    rows.first_of_second[r] = found;
    std::atomic_ref<size_t>(rows.second_of_first[found]).store(r, std::memory_order_relaxed);
    ++found_rows;
  };
  constexpr size_t kAhead = 8;  // rows whose slots are asked for ahead of their finds
  for (size_t r = from; r < to; ++r) {
    const uint64_t hash = second.name_hash(r);
    // Most rows keep their place: when FIRST's names are unique, its row of the same place with
    // the same name is the only row of that name, the one the index would find (with repeated
    // names the index finds the first of them, so it is asked).
    if (unique_first && r < first.rows() && first.name_hash(r) == hash) {
      const std::string_view line = second.line(r);
      if (first.line(r) == line) {
        enter(r, r);
        if (same_lines != nullptr) (*same_lines)[r] = 1;
        continue;
      }
      const std::string_view name = first.first_cell(r);
      if (line.starts_with(name) && (line.size() == name.size() || line[name.size()] == '\t')) {
        enter(r, r);
        continue;
      }
    }
    if (r + kAhead < to &&
        !(unique_first && r + kAhead < first.rows() && first.name_hash(r + kAhead) == second.name_hash(r + kAhead))) {
      first_names.prefetch(second.name_hash(r + kAhead));
    }
    const size_t found = first_names.find(first, second.first_cell(r), hash);
    if (found == kNone) {
      if (missing != nullptr) missing->push_back(r);
      continue;
    }
    enter(r, found);
    if (same_lines != nullptr) (*same_lines)[r] = first.line(found) == second.line(r);
  }
  return found_rows;
}

}  // namespace

Matching match_rows(const Table& first, const Table& second, bool by_name, std::vector<char>* same_lines) {
  Matching rows;
  rows.first_of_second.assign(second.rows(), kNone);
  rows.second_of_first.assign(first.rows(), kNone);
  if (same_lines != nullptr) same_lines->assign(second.rows(), 0);
  if (!by_name) {
    const size_t both = std::min(first.rows(), second.rows());
    const size_t threads = row_threads(both, std::max(first.text_bytes(), second.text_bytes()));
    on_threads(threads, [&](size_t t) {
      const auto [from, to] = share(both, threads, t);
      for (size_t r = from; r < to; ++r) {
        rows.first_of_second[r] = rows.second_of_first[r] = r;
        if (same_lines != nullptr) (*same_lines)[r] = first.line(r) == second.line(r);
      }
    });
    return rows;
  }
  first.names();
  // The rows of SECOND shared out over threads only when their names are unique, so that no two
  // threads enter the same row of FIRST.
  const size_t threads = has_row_names(second) ? row_threads(second.rows(), second.text_bytes()) : 1;
  on_threads(threads, [&](size_t t) {
    const auto [from, to] = share(second.rows(), threads, t);
    find_by_name(first, second, from, to, rows, same_lines, nullptr);
  });
  return rows;
}

Matching match_named_rows(const Table& first, const Table& second, bool& by_name, std::vector<char>* same_lines) {
  by_name = by_name && has_row_names(first);
  if (!by_name || second.names_made_ || second.empty_name_ || second.rows_ >= std::numeric_limits<uint32_t>::max()) {
    by_name = by_name && has_row_names(second);
    return match_rows(first, second, by_name, same_lines);
  }
  Matching rows;
  rows.first_of_second.assign(second.rows(), kNone);
  rows.second_of_first.assign(first.rows(), kNone);
  if (same_lines != nullptr) same_lines->assign(second.rows(), 0);
  // Every row of SECOND looked up as though its names were unique. They are when no two of its
  // rows found the same row of FIRST (FIRST's names are unique) and no two of the rows FIRST
  // lacks have the same name.
  const size_t threads = row_threads(second.rows(), second.text_bytes());
  std::vector<size_t> found(threads, 0);
  std::vector<std::vector<size_t>> missing(threads);
  on_threads(threads, [&](size_t t) {
    const auto [from, to] = share(second.rows(), threads, t);
    found[t] = find_by_name(first, second, from, to, rows, same_lines, &missing[t]);
  });
  size_t found_rows = 0;
  for (const size_t count : found) found_rows += count;
  const size_t entered = first.rows() - static_cast<size_t>(std::count(rows.second_of_first.begin(),
                                                                       rows.second_of_first.end(), kNone));
  bool unique = entered == found_rows;
  size_t missing_rows = 0;
  for (const std::vector<size_t>& part : missing) missing_rows += part.size();
  if (unique && missing_rows > 1) {
    std::unordered_set<std::string_view> names;
    names.reserve(missing_rows);
    for (const std::vector<size_t>& part : missing) {
      for (const size_t r : part) unique = unique && names.insert(second.first_cell(r)).second;
    }
  }
  if (unique) return rows;
  by_name = false;
  return match_rows(first, second, false, same_lines);
}

Matching match_rows_through(const Table& first, const Table& second, const Matching& first_middle,
                            const Matching& middle_second) {
  Matching rows;
  rows.first_of_second.assign(second.rows(), kNone);
  rows.second_of_first.assign(first.rows(), kNone);
  const size_t threads = row_threads(second.rows(), second.text_bytes());
  on_threads(threads, [&](size_t t) {
    const auto [from, to] = share(second.rows(), threads, t);
    for (size_t r = from; r < to; ++r) {
      const size_t middle = middle_second.first_of_second[r];
      const size_t found = middle != kNone ? first_middle.first_of_second[middle]
                                           : first.names().find(first, second.first_cell(r), second.name_hash(r));
      if (found == kNone) continue;
      rows.first_of_second[r] = found;
      rows.second_of_first[found] = r;
    }
  });
  return rows;
}

std::string row_name(const Table& table, size_t r, bool by_name) {
  return by_name ? std::string(table.first_cell(r)) : std::to_string(r + 1);
}

// Converting a path can throw where the system's narrow encoding lacks a character; the UTF-8
// bytes are used then.
std::string display(const fs::path& path) {
  try {
    return path.string();
  } catch (const std::exception&) {
    const std::u8string bytes = path.u8string();
    return std::string(bytes.begin(), bytes.end());
  }
}

namespace {

// A large file is read in parts of at least this size, at once, each into its place: most of the
// time of reading a table whole goes to the pages of fresh memory it is read into, which the
// system gives several threads at a time.
constexpr size_t kReadPartBytes = size_t{4} << 20;
constexpr size_t kMostReadParts = 8;

// Reads the `size` bytes of a file into `data`, its parts on threads of their own; false when a
// part cannot be read whole.
bool read_in_parts(const fs::path& path, char* data, size_t size) {
  const size_t parts = std::min(kMostReadParts, size / kReadPartBytes);
  const size_t part = size / parts;
  std::vector<char> read(parts, 0);
  const auto read_part = [&](size_t k) {
    try {
      const size_t begin = k * part;
      const size_t length = k + 1 == parts ? size - begin : part;
      std::ifstream in(path, std::ios::binary);
      if (!in.seekg(static_cast<std::streamoff>(begin))) return;
      in.read(data + begin, static_cast<std::streamsize>(length));
      read[k] = static_cast<size_t>(in.gcount()) == length;
    } catch (...) {
      // Not read: the file is read again as a whole.
    }
  };
  on_threads(parts, read_part);
  return std::all_of(read.begin(), read.end(), [](char done) { return done != 0; });
}

}  // namespace

bool read_bytes(const fs::path& path, FileBytes& bytes) {
  bytes.clear();
  std::error_code error;
  const uintmax_t size = fs::file_size(path, error);
  // Only a file that is large by its size is tried for mapping (a try costs a few calls).
  if (!error && size >= MappedFile::kLeastBytes && bytes.mapped_.map(path)) return true;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  if (!error && size > 0 && size < std::numeric_limits<size_t>::max() / 2) {
    if (size > bytes.capacity_) {
      bytes.data_.reset();
      bytes.capacity_ = 0;
      bytes.data_.reset(new (std::nothrow) char[static_cast<size_t>(size)]);
      if (bytes.data_ != nullptr) bytes.capacity_ = static_cast<size_t>(size);
    }
    if (bytes.data_ != nullptr && size >= 2 * kReadPartBytes) {
      in.seekg(static_cast<std::streamoff>(size));
      if (read_in_parts(path, bytes.data_.get(), static_cast<size_t>(size)) &&
          in.peek() == std::ifstream::traits_type::eof()) {
        bytes.size_ = static_cast<size_t>(size);
        return true;
      }
    } else if (bytes.data_ != nullptr) {
      in.read(bytes.data_.get(), static_cast<std::streamsize>(size));
      bytes.size_ = static_cast<size_t>(in.gcount());
      if (in.bad()) return false;
      if (bytes.size_ == size && in.peek() == std::ifstream::traits_type::eof()) return true;
    }
  }
  // A file whose size was not known, or that changed while read: read as it comes.
  in.close();
  bytes.size_ = 0;
  const std::optional<std::string> text = files::read_file(path);
  if (!text) return false;
  if (text->size() > bytes.capacity_) {
    bytes.data_.reset();
    bytes.capacity_ = 0;
    bytes.data_.reset(new char[text->size() + 1]);
    bytes.capacity_ = text->size() + 1;
  }
  std::copy(text->begin(), text->end(), bytes.data_.get());
  bytes.size_ = text->size();
  return true;
}

bool list_tables(const fs::path& dir, std::vector<TableFile>& tables, std::string& error) {
  tables.clear();
  std::error_code code;
  const fs::file_status status = fs::status(dir, code);
  // A missing folder may also set the code, so it is let through to get its own message below.
  if (code && status.type() != fs::file_type::not_found) {
    error = "cannot be read (" + code.message() + ")";
    return false;
  }
  if (!fs::exists(status)) {
    error = "no such folder";
    return false;
  }
  if (!fs::is_directory(status)) {
    error = "not a folder";
    return false;
  }
  fs::directory_iterator it(dir, code);
  // increment(code) reports a failure in code instead of throwing. The loop then ends, and the
  // check after it discards the partial list.
  for (const fs::directory_iterator end; !code && it != end; it.increment(code)) {
    const std::string name = display(it->path().filename());
    if (name.size() < 4 || !files::ascii_iequal(std::string_view(name).substr(name.size() - 4), ".txt")) continue;
    // A separate code, so that one unreadable entry is skipped without ending the listing.
    std::error_code file_code;
    if (!it->is_regular_file(file_code)) continue;  // a folder named *.txt is not a table
    tables.push_back({name, it->path()});
  }
  if (code) {
    error = "cannot be listed (" + code.message() + ")";
    tables.clear();
    return false;
  }
  std::sort(tables.begin(), tables.end(), [](const TableFile& a, const TableFile& b) { return a.name < b.name; });
  return true;
}

// Groups names by lower case, then pairs within each group. With Items.txt and items.txt before,
// ITEMS.txt and items.txt after, items.txt pairs with itself and ITEMS.txt takes Items.txt. Names
// within one list must be distinct, or an exact match could be used twice.
Pairing pair_tables(const std::vector<TableFile>& before, const std::vector<TableFile>& after) {
  // Both lists are in byte order, so every group of names equal but for case is too.
  std::unordered_map<std::string, std::vector<size_t>> before_groups;
  before_groups.reserve(before.size());
  for (size_t i = 0; i < before.size(); ++i) before_groups[files::ascii_lower(before[i].name)].push_back(i);
  std::unordered_map<std::string, std::vector<size_t>> after_groups;
  after_groups.reserve(after.size());
  for (size_t j = 0; j < after.size(); ++j) after_groups[files::ascii_lower(after[j].name)].push_back(j);

  std::unordered_map<std::string_view, size_t> before_names;
  before_names.reserve(before.size());
  for (size_t i = 0; i < before.size(); ++i) before_names.emplace(before[i].name, i);

  Pairing pairing;
  std::vector<bool> before_paired(before.size(), false);
  std::vector<bool> after_paired(after.size(), false);
  for (const auto& [key, after_group] : after_groups) {
    const auto found = before_groups.find(key);
    if (found == before_groups.end()) continue;
    const std::vector<size_t>& before_group = found->second;
    // Exactly equal names first.
    for (size_t j : after_group) {
      const auto exact = before_names.find(after[j].name);
      if (exact == before_names.end()) continue;
      pairing.pairs.emplace_back(exact->second, j);
      before_paired[exact->second] = after_paired[j] = true;
    }
    // Then the others, in byte order.
    size_t next = 0;
    for (size_t j : after_group) {
      if (after_paired[j]) continue;
      while (next < before_group.size() && before_paired[before_group[next]]) ++next;
      if (next == before_group.size()) break;
      pairing.pairs.emplace_back(before_group[next], j);
      before_paired[before_group[next]] = after_paired[j] = true;
    }
  }
  // The groups come out of a hash map in no fixed order; sorting by the after index makes the
  // result repeatable.
  std::sort(pairing.pairs.begin(), pairing.pairs.end(),
            [](const auto& a, const auto& b) { return a.second < b.second; });
  for (size_t i = 0; i < before.size(); ++i) {
    if (!before_paired[i]) pairing.only_before.push_back(i);
  }
  for (size_t j = 0; j < after.size(); ++j) {
    if (!after_paired[j]) pairing.only_after.push_back(j);
  }
  return pairing;
}

// A group takes its name from MINE, else THEIRS, else BASE.
std::vector<TableGroup> group_tables(const std::vector<TableFile>& base, const std::vector<TableFile>& mine,
                                     const std::vector<TableFile>& theirs) {
  // MINE with THEIRS, each pair and each table of one of them named as it will be written.
  const Pairing sides = pair_tables(mine, theirs);
  std::vector<TableGroup> groups;
  groups.reserve(mine.size() + theirs.size() + base.size());
  for (const auto& [m, t] : sides.pairs) groups.push_back({mine[m].name, kNone, m, t});
  for (size_t m : sides.only_before) groups.push_back({mine[m].name, kNone, m, kNone});
  for (size_t t : sides.only_after) groups.push_back({theirs[t].name, kNone, kNone, t});
  std::sort(groups.begin(), groups.end(), [](const TableGroup& a, const TableGroup& b) { return a.name < b.name; });

  // Then BASE with those names (distinct: an exact name in both sides pairs them).
  std::vector<TableFile> named;
  named.reserve(groups.size());
  // The path stays empty because pair_tables reads only names.
  for (const TableGroup& group : groups) named.push_back({std::string(group.name), {}});
  const Pairing with_base = pair_tables(base, named);
  // g is a position in groups, so nothing may be sorted or inserted in front until the bases are
  // set; the next line only appends.
  for (const auto& [b, g] : with_base.pairs) groups[g].base = b;
  for (size_t b : with_base.only_before) groups.push_back({base[b].name, b, kNone, kNone});
  std::sort(groups.begin(), groups.end(), [](const TableGroup& a, const TableGroup& b) { return a.name < b.name; });
  return groups;
}

}  // namespace table_text
