// Results made on a worker thread and released by the driver thread in the order a single
// thread would have made them.
//
// A worker runs a module's conversions with a Journal of its own as the thread's journal: the
// log lines it writes, the output files it opens, appends to, commits or discards, and the
// actions only the driver may take are recorded there instead of done. The worker goes on as if
// every file operation succeeded. The driver later releases the journal (driver/releaser.h):
// its temporaries are numbered then, in the order of the run, and its file operations performed;
// only when every one of them turned out as the worker assumed are the recorded lines written.
//
// The driver has a journal too while earlier results are still to be released: its log lines
// and its output files wait behind them, recorded as a worker's are, and its file operations
// succeed for now too. When a recorded file operation (a worker's or the driver's) then does not
// succeed, or a worker was asked for the driver's work, the run cannot go on as it went: it
// starts again on the driver alone (RestartRun), writing nothing it wrote already. For the file
// work that cannot wait (a probe whose answer is needed) the driver calls before_file_work(),
// which puts everything made before that point in place first, so that files are created,
// written and renamed in the order of the single-threaded run; before the scratch folder, whose
// name only takes the next number, before_numbering() releases what was made before it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace release {

class Journal {
 public:
  enum class Kind : uint8_t {
    log,           // text for the console and the log file
    console,       // text for the console only
    open_file,     // OutputFile::open(path); file: its number in this journal
    append_file,   // OutputFile::append(text)
    commit_file,   // OutputFile::commit(text)
    discard_file,  // OutputFile::discard()
    action,        // work for the driver (action)
  };
  struct Entry {
    Kind kind;
    int file = -1;
    std::string text;
    std::filesystem::path path;
    std::function<void()> action;
    unsigned serial = 0;  // open_file: the number of its temporary's name (number_files)
  };

  explicit Journal(bool worker) : worker_(worker) {}

  // A worker's journal, or the driver's.
  bool worker() const { return worker_; }
  // Output files opened through this journal and not yet committed or discarded.
  int files_open() const { return files_open_; }
  void file_closed() { --files_open_; }
  void write(Kind kind, std::string_view text);
  int open_file(const std::filesystem::path& path);
  void file_operation(Kind kind, int file, std::string_view text = {});
  void driver_action(std::function<void()> action);
  // Appends what another journal recorded (its files numbered after this one's), emptying it.
  void append(Journal&& other);
  // Something was asked of a worker that only the driver may do: the journal cannot be used.
  void set_unusable() { unusable_ = true; }
  bool unusable() const { return unusable_; }

  // Numbers the temporaries of the files it opens, from `serial` on (advanced past them): done
  // by the driver when it releases the journal, in the order of the run.
  void number_files(unsigned& serial);

  const std::vector<Entry>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }
  void clear();

 private:
  bool worker_;
  bool unusable_ = false;
  int files_ = 0;
  int files_open_ = 0;
  std::vector<Entry> entries_;
};

// The journal of this thread, or nullptr: then everything is done at once.
Journal* current();
void set_current(Journal* journal);
// The current journal when it is a worker's.
inline Journal* worker_journal() {
  Journal* journal = current();
  return journal != nullptr && journal->worker() ? journal : nullptr;
}

// Thrown on the driver when a file operation its journal recorded did not succeed: the run
// starts again from its first module, on the driver alone.
struct RestartRun {};
// Set while a restart unwinds: output files then forget their journals (gone or going).
void set_restarting(bool restarting);
bool restarting();

// Runs the action now, or, on a worker, records it for the driver.
void on_driver(std::function<void()> action);

// Called by the driver before it touches a file itself: releases what waits (see above).
using Hook = void (*)();
void set_before_file_work(Hook hook);
void before_file_work();
// Called by the driver before it takes a temporary's number for work of its own that no other
// file work sees (the scratch folder): what was made before is numbered first, nothing waited
// for.
void set_before_numbering(Hook hook);
void before_numbering();

// Work given to a worker ahead of its place in the run (a formula store's load, the string
// tables), which reads only what was made before it was given out and keeps what it makes to
// itself: it runs with a journal of its own, and when the run comes to its place the driver
// takes its result and its journal there, or does the work itself when no worker has started
// it.
class AheadWork {
 public:
  // On a worker: runs `work` with the journal as the thread's, unless it was taken back or
  // cancelled already.
  void run(const std::function<int()>& work);
  // On the driver, at the work's place: its result, with its journal taken into the run
  // (AheadRunner::take), once a worker has done it; nothing (the driver does the work) when no
  // worker had started it or the worker was asked for the driver's work.
  std::optional<int> take();
  // A job not started does nothing.
  void cancel();

 private:
  std::mutex mutex_;
  std::condition_variable finished_;
  bool started_ = false;
  bool done_ = false;
  int result_ = 0;
  Journal journal_{true};
};

// How the run gives out work ahead (the walk, while it has workers: driver/turns.cpp).
class AheadRunner {
 public:
  // Runs the job on a worker, before the turns waiting for one.
  virtual void give(std::function<void()> job) = 0;
  // Takes the journal of work done ahead into the run at the driver's present place.
  virtual void take(Journal&& journal) = 0;

 protected:
  ~AheadRunner() = default;
};
void set_ahead_runner(AheadRunner* runner);
// The runner on the driver, or nullptr (no workers, on a worker, or while lookups are traced).
AheadRunner* ahead_runner();

}  // namespace release
