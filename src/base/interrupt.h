// What every program of this project does when it is interrupted (SIGINT, SIGTERM, SIGHUP; on
// Windows Ctrl-C, Ctrl-Break and closing the console window): it writes nothing more, removes
// its temporary files and its scratch folder, says "interrupted" on the console and in its log,
// and ends by that signal (its default action, so the parent sees the signal), or with status
// 128 + 2 (130) on Windows, which has no signals to re-raise.
//
// Design: the handler only records the signal in a flag. The program's own loops look at the
// flag where stopping is safe: the conversion's row loop (each record), every log line, and the
// output writer before each write and before the rename that puts a file in place, so that no
// file is put in place once the flag is seen. The cleanup then runs in the program's ordinary
// context (finish), where the console and log buffers can be flushed first and the scratch
// folder removed with everything in it; none of that could be done from inside a handler,
// where only async-signal-safe calls are allowed. The one place where the program waits
// without looking at the flag is a key read (read_key): there everything has been flushed
// before, nothing is being written, and the handler itself ends the program with the
// async-signal-safe calls write, sigaction and raise. (A handler that unlinks known paths itself
// was the other choice; it would need the paths kept in async-signal-safe storage, could not
// remove the scratch folder's contents by name alone, and would cut the log short of what the
// stdio buffers still held.)
//
// Header only: every program that includes base/console.h or base/files.h gets it, whatever
// sources it compiles.
#pragma once

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#if defined(__SANITIZE_THREAD__)
#include <poll.h>
#endif
#endif

namespace interrupt {

// The signal received (0: none yet). Written by the handler, read everywhere, also on threads
// other than the one the handler runs on: an atomic that needs no lock, which a handler may set.
inline std::atomic<int> g_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);
// Set while the program waits in read_key.
inline volatile std::sig_atomic_t g_at_prompt = 0;
// Set once finish has started (a nested check then does nothing).
inline volatile std::sig_atomic_t g_finishing = 0;
// Set while the console's last line is not ended (a progress count): the line of an interrupt
// then starts on a line of its own.
inline volatile std::sig_atomic_t g_mid_line = 0;
// A descriptor of the log file (a duplicate kept open after the log is closed), or -1.
inline volatile std::sig_atomic_t g_log_descriptor = -1;

// What finish does before it writes its line, in order of registration (remove the temporaries,
// remove the scratch folder), and how the log's buffer is flushed (before every key read too).
// Plain functions, called in the program's context.
using Cleanup = void (*)();
inline Cleanup g_cleanups[8] = {};
inline Cleanup g_flush_log = nullptr;
// Stops the threads that write files or log lines for the program (before the cleanups).
inline Cleanup g_stop_threads = nullptr;
inline void add_cleanup(Cleanup cleanup) {
  for (Cleanup& slot : g_cleanups) {
    if (slot == cleanup) return;
    if (slot == nullptr) {
      slot = cleanup;
      return;
    }
  }
}

inline bool interrupted() { return g_signal != 0; }

// Writes all of text to a descriptor with async-signal-safe calls only.
inline void write_all(int descriptor, const char* text, size_t size) {
  while (size > 0) {
#if defined(_WIN32)
    const int done = _write(descriptor, text, static_cast<unsigned>(size));
#else
    const ssize_t done = ::write(descriptor, text, size);
#endif
    if (done <= 0) return;
    text += done;
    size -= static_cast<size_t>(done);
  }
}

// The last line: on the console and at the end of the log. Async-signal-safe.
inline void write_last_line() {
  static const char kLine[] = "\r\ninterrupted\r\n";
  const size_t start = g_mid_line != 0 ? 0 : 2;
  const char* line = kLine + start;
  const size_t size = sizeof kLine - 1 - start;
  write_all(1, line, size);
  if (g_log_descriptor >= 0) write_all(static_cast<int>(g_log_descriptor), line, size);
}

// Ends the program by the signal received. Async-signal-safe.
[[noreturn]] inline void end_by_signal() {
#if defined(_WIN32)
  _exit(128 + SIGINT);
#else
  const int signal = g_signal != 0 ? g_signal.load() : SIGINT;
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(signal, &default_action, nullptr);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, signal);
  raise(signal);
  sigprocmask(SIG_UNBLOCK, &just_this, nullptr);  // delivered here when it was blocked
  _exit(128 + signal);
#endif
}

// Cleans up after an interrupt and ends the program (in the program's context).
[[noreturn]] inline void finish() {
  g_finishing = 1;
#if !defined(_WIN32)
  sigset_t ours;
  sigemptyset(&ours);
  sigaddset(&ours, SIGINT);
  sigaddset(&ours, SIGTERM);
  sigaddset(&ours, SIGHUP);
  sigprocmask(SIG_BLOCK, &ours, nullptr);
#endif
  if (g_stop_threads != nullptr) g_stop_threads();
  for (Cleanup cleanup : g_cleanups) {
    if (cleanup != nullptr) cleanup();
  }
  std::fflush(stdout);
  if (g_flush_log != nullptr) g_flush_log();
  write_last_line();
  end_by_signal();
}

// Set on the worker threads of a run: only the thread that started the program acts on an
// interrupt (the workers' results are released by it, or dropped).
inline thread_local bool t_worker = false;

// Where stopping is safe: ends the program when an interrupt was received.
inline void check() {
  if (!t_worker && g_signal != 0 && g_finishing == 0) [[unlikely]] finish();
}

#if defined(_WIN32)
inline BOOL WINAPI on_console_event(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT &&
      event != CTRL_LOGOFF_EVENT && event != CTRL_SHUTDOWN_EVENT) {
    return FALSE;
  }
  if (g_signal == 0) g_signal = SIGINT;
  // This runs in a thread of its own: the program finishes at its next check; at a key read
  // this thread ends it. Windows ends the process when this returns from a close event, so it
  // waits for the program (a few seconds at most).
  for (int waited = 0; waited < 80; ++waited) {
    if (g_at_prompt != 0 && g_finishing == 0) {
      g_finishing = 1;
      write_last_line();
      end_by_signal();
    }
    Sleep(50);
  }
  return TRUE;
}
#else
extern "C" inline void on_signal(int signal) {
  if (g_signal == 0) g_signal = signal;
  if (g_at_prompt != 0 && g_finishing == 0) {
    // Waiting for a key: everything was flushed and nothing is being written.
    g_finishing = 1;
    write_last_line();
    end_by_signal();
  }
}
#endif

// Installs the handlers (once; a signal the program was started with ignored stays ignored).
inline void install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
#if defined(_WIN32)
  SetConsoleCtrlHandler(on_console_event, TRUE);
#else
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGINT);
  sigaddset(&action.sa_mask, SIGTERM);
  sigaddset(&action.sa_mask, SIGHUP);
  action.sa_flags = SA_RESTART;  // reads and writes go on; the flag is looked at after them
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction before {};
    if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
#endif
}

// Flushes what is buffered for the console and the log, then reads one character of standard
// input, as std::getchar does; an interrupt meanwhile ends the program.
inline int read_key() {
  std::fflush(stdout);
  if (g_flush_log != nullptr) g_flush_log();
  g_at_prompt = 1;
  check();
#if defined(__SANITIZE_THREAD__) && defined(__GLIBC__)
  // A ThreadSanitizer build holds a signal back until the program next calls into the C library
  // through the sanitizer, which the read inside getchar does not: such a build waits for input
  // in poll, through which it does, so that its tests can interrupt it here.
  if (stdin->_IO_read_ptr >= stdin->_IO_read_end) {
    pollfd input{0, POLLIN, 0};
    while (::poll(&input, 1, 100) == 0) {
    }
  }
#endif
  const int key = std::getchar();
  g_at_prompt = 0;
  check();
  return key;
}

}  // namespace interrupt
