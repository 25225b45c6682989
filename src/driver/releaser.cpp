/*
 * Replays journals on one background thread, each in two passes: file operations first, then text
 * lines. The driver numbers and queues a journal in give(), work() takes one at a time and hands
 * it to put_in_place(), and wait_until_done() blocks until the queue is empty and no journal is in
 * progress. mutex_ guards the queue and the busy, stopping and halted flags, while failed_ and
 * stop_now_ are atomic because they are also read without it.
 */
#include "driver/releaser.h"

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include "base/files.h"
#include "base/interrupt.h"
#include "base/log.h"

bool put_in_place(const release::Journal& journal, const std::function<bool()>& stop) {
  using Kind = release::Journal::Kind;
  // Files not committed when this returns are discarded: their temporaries removed.
  std::vector<std::unique_ptr<files::OutputFile>> opened;
  // An entry's file is an index into opened, counted in the order of the open_file entries, so
  // each open adds an object even if opening it then fails.
  for (const release::Journal::Entry& entry : journal.entries()) {
    if (stop && stop()) return false;
    bool done = true;
    switch (entry.kind) {
      case Kind::open_file:
        opened.push_back(std::make_unique<files::OutputFile>());
        done = opened.back()->open_numbered(entry.path, entry.serial);
        break;
      case Kind::append_file: done = opened.at(static_cast<size_t>(entry.file))->append(entry.text); break;
      case Kind::commit_file: done = opened.at(static_cast<size_t>(entry.file))->commit(entry.text); break;
      case Kind::discard_file: opened.at(static_cast<size_t>(entry.file))->discard(); break;
      case Kind::log:
      case Kind::console:
      case Kind::action: break;
    }
    if (!done) return false;
  }
  for (const release::Journal::Entry& entry : journal.entries()) {
    if (entry.kind == Kind::log) log_write(entry.text);
    if (entry.kind == Kind::console) console_write(entry.text);
  }
  return true;
}

void take_actions(const release::Journal& journal) {
  for (const release::Journal::Entry& entry : journal.entries()) {
    if (entry.kind == release::Journal::Kind::action) entry.action();
  }
}

Releaser::Releaser() {
  // Registered while no other thread opens files (a registration writes the list).
  files::add_interrupt_cleanups();
  thread_ = std::thread([this] { work(); });
  s_running.store(this, std::memory_order_release);
  interrupt::g_stop_threads = &Releaser::stop_for_interrupt;
}

Releaser::~Releaser() {
  // The hook and the pointer go before the thread is stopped, so a later call of the hook finds no
  // releaser that is being destroyed.
  interrupt::g_stop_threads = nullptr;
  s_running.store(nullptr, std::memory_order_release);
  stop();
}

void Releaser::give(release::Journal&& journal) {
  if (journal.empty()) return;
  // Given in the order of the run: its temporaries take their numbers now.
  unsigned serial = files::temporary_serial();
  journal.number_files(serial);
  files::set_temporary_serial(serial);
  {
    const std::lock_guard lock(mutex_);
    if (stopping_ || halted_ || failed()) return;  // dropped: the run starts again, or ends
    queue_.push_back(std::move(journal));
  }
  wake_.notify_one();
}

bool Releaser::wait_until_done() {
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      // The wait gives up after 20 ms so that the interrupt check below runs even when nothing
      // signals done_. A halt also ends the wait, but goes on to that check instead of returning.
      if (done_.wait_for(lock, std::chrono::milliseconds(20), [this] { return halted_ || (!busy_ && queue_.empty()); }) &&
          !halted_) {
        return !failed();
      }
    }
    interrupt::check();
  }
}

void Releaser::stop() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    stop_now_.store(true, std::memory_order_release);
  }
  wake_.notify_all();
  // A second stop, such as the destructor's after an interrupt, finds the thread already joined
  // and does nothing here.
  if (thread_.joinable()) thread_.join();
}

void Releaser::stop_for_interrupt() {
  if (Releaser* releaser = s_running.load(std::memory_order_acquire)) releaser->stop();
}

void Releaser::work() {
  // The driver acts on an interrupt: it stops this thread first.
  interrupt::t_worker = true;
  for (;;) {
    release::Journal journal{false};
    {
      std::unique_lock lock(mutex_);
      // After a failure failed_ is already set when busy_ drops, so a waiter woken here cannot
      // take the failed journal for a finished one.
      busy_ = false;
      done_.notify_all();
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      journal = std::move(queue_.front());
      queue_.pop_front();
      busy_ = true;
    }
    const auto stopped = [this] { return stop_now_.load(std::memory_order_acquire) || interrupt::interrupted(); };
    if (put_in_place(journal, stopped)) continue;
    std::unique_lock lock(mutex_);
    if (interrupt::interrupted()) {
      // Nothing more: the driver ends the program.
      halted_ = true;
      queue_.clear();
      done_.notify_all();
      wake_.wait(lock, [this] { return stopping_; });
      return;
    } else if (!stopping_) {
      // Set under the lock that give() holds while it tests failed(): a journal is either queued
      // before this and cleared below, or refused.
      failed_.store(true, std::memory_order_release);
      queue_.clear();
    }
  }
}
