/*
 * Records what a thread would have written or done, so that it can be carried out later in the
 * order of the run. The thread's current journal decides: with a worker's journal set, on_driver
 * records its action and the hooks stay silent; otherwise both act at once. AheadWork lets one
 * side claim a job under its mutex, either a worker through run or the driver through take, and
 * hands the worker's journal over with the result.
 */
#include "base/release.h"

#include <atomic>
#include <utility>

#include "base/lookup_trace.h"

namespace release {

namespace {

// Per thread, so setting a worker's journal leaves the driver's in place.
thread_local Journal* t_current = nullptr;
Hook g_before_file_work = nullptr;
Hook g_before_numbering = nullptr;
AheadRunner* g_ahead_runner = nullptr;
std::atomic<bool> g_restarting = false;  // read by the workers' files too

}  // namespace

void Journal::write(Kind kind, std::string_view text) {
  // Consecutive lines of one kind are kept as one text: a conversion logs its progress every
  // ten records.
  if (!entries_.empty() && entries_.back().kind == kind) {
    entries_.back().text.append(text);
    return;
  }
  entries_.push_back(Entry{kind, -1, std::string(text), {}, {}});
}

// Returns the file's number within this journal, counted from 0, which later file_operation calls
// pass back.
int Journal::open_file(const std::filesystem::path& path) {
  ++files_open_;
  entries_.push_back(Entry{Kind::open_file, files_, {}, path, {}});
  return files_++;
}

void Journal::file_operation(Kind kind, int file, std::string_view text) {
  entries_.push_back(Entry{kind, file, std::string(text), {}, {}});
}

void Journal::driver_action(std::function<void()> action) {
  entries_.push_back(Entry{Kind::action, -1, {}, {}, std::move(action)});
}

void Journal::append(Journal&& other) {
  entries_.reserve(entries_.size() + other.entries_.size());
  for (Entry& entry : other.entries_) {
    // Shifts the other journal's numbers past those used here: with 2 files here, its file 0
    // becomes 2. Entries with -1 belong to no file and stay as they are. files_ must not grow
    // until the loop is over.
    if (entry.file >= 0) entry.file += files_;
    entries_.push_back(std::move(entry));
  }
  files_ += other.files_;
  files_open_ += other.files_open_;
  unusable_ = unusable_ || other.unusable_;
  other.clear();
}

void Journal::number_files(unsigned& serial) {
  for (Entry& entry : entries_) {
    // Starting from serial 7, two opened files get 7 and 8, and the caller's counter is left at 9.
    if (entry.kind == Kind::open_file) entry.serial = serial++;
  }
}

void Journal::clear() {
  entries_.clear();
  files_ = 0;
  files_open_ = 0;
  unusable_ = false;
}

Journal* current() { return t_current; }
void set_current(Journal* journal) { t_current = journal; }

void on_driver(std::function<void()> action) {
  if (Journal* journal = worker_journal()) {
    journal->driver_action(std::move(action));
  } else {
    action();
  }
}

void set_restarting(bool restarting) { g_restarting = restarting; }
bool restarting() { return g_restarting; }

void set_before_file_work(Hook hook) { g_before_file_work = hook; }

void before_file_work() {
  if (g_before_file_work != nullptr && worker_journal() == nullptr) g_before_file_work();
}

void set_before_numbering(Hook hook) { g_before_numbering = hook; }

void before_numbering() {
  if (g_before_numbering != nullptr && worker_journal() == nullptr) g_before_numbering();
}

void AheadWork::run(const std::function<int()>& work) {
  {
    // The lock covers only the claim, not the work, so take and cancel are not blocked on the
    // mutex while the work runs.
    const std::lock_guard lock(mutex_);
    if (started_) return;
    started_ = true;
  }
  Journal* const before = current();
  set_current(&journal_);
  const int result = work();
  set_current(before);
  const std::lock_guard lock(mutex_);
  result_ = result;
  done_ = true;
  finished_.notify_all();
}

std::optional<int> AheadWork::take() {
  std::unique_lock lock(mutex_);
  if (!started_) {
    // Claims the job for the driver; a worker reaching run later returns at once.
    started_ = true;
    return std::nullopt;
  }
  // A worker has claimed the job, so wait for its result and a completely recorded journal.
  finished_.wait(lock, [this] { return done_; });
  if (journal_.unusable() || g_ahead_runner == nullptr) return std::nullopt;
  g_ahead_runner->take(std::move(journal_));
  return result_;
}

// Does not wait for or stop a job that a worker has already started.
void AheadWork::cancel() {
  const std::lock_guard lock(mutex_);
  started_ = true;
}

void set_ahead_runner(AheadRunner* runner) { g_ahead_runner = runner; }

AheadRunner* ahead_runner() {
  if (worker_journal() != nullptr || lookup_trace::listener() != nullptr) return nullptr;
  return g_ahead_runner;
}

}  // namespace release
