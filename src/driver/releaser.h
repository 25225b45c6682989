// The thread that puts a run's results in place: it performs the file work of the journals the
// walk releases (temporaries created, written, renamed) and then writes their lines to the
// console and the log, one journal after another in the order they were given, which is the
// order of a run on one thread. The walk (driver/turns.h) gives it every journal once the
// journal is complete; the driver itself then goes on converting instead of writing.
//
// A file operation that does not succeed as the journal took it to stops the releaser: what it
// holds and what it is given later is dropped, and failed() tells the driver, which starts the
// run again (base/release.h). Once an interrupt is received the releaser does nothing more
// (no file is put in place after the operation it was in) and waits: the driver acts on the
// interrupt, and stops it first (interrupt::g_stop_threads), which removes the temporaries of
// the journal it was in.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "base/release.h"

// Performs a journal's file operations (its temporaries numbered), then writes its lines. False, with every temporary it
// made removed (files already put in place stay), when a file operation did not succeed as it
// was taken to: its lines are then not written. The journal's actions are not taken (see
// take_actions).
// With `stop`, asked before each operation: false, the same way, once it says so.
bool put_in_place(const release::Journal& journal, const std::function<bool()>& stop = {});
// Takes the journal's actions (work a worker left for the driver).
void take_actions(const release::Journal& journal);

class Releaser {
 public:
  Releaser();
  // Drops what was not done yet and ends the thread.
  ~Releaser();
  Releaser(const Releaser&) = delete;
  Releaser& operator=(const Releaser&) = delete;

  // Queues a complete journal (an empty one is skipped), numbering its temporaries from the
  // files layer's next number (files::temporary_serial).
  void give(release::Journal&& journal);
  // Waits until every journal given is done; false when one failed. Acts on an interrupt while
  // it waits.
  bool wait_until_done();
  bool failed() const { return failed_.load(std::memory_order_acquire); }

 private:
  void work();
  void stop();
  static void stop_for_interrupt();

  static inline std::atomic<Releaser*> s_running{nullptr};
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::deque<release::Journal> queue_;
  bool busy_ = false;
  bool stopping_ = false;
  bool halted_ = false;  // by an interrupt
  std::atomic<bool> failed_{false};
  std::atomic<bool> stop_now_{false};  // read between the operations of a journal
  std::thread thread_;
};
