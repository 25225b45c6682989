#include "base/log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <vector>

#if defined(_WIN32)
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "base/interrupt.h"
#include "base/release.h"

namespace {

std::FILE* g_log = nullptr;
constexpr size_t kLogBufferSize = size_t{1} << 16;

void flush_log() {
  if (g_log != nullptr) std::fflush(g_log);
}

// Bytes of text given to the console and to the log file since the program started, and how
// many of the next ones are not written (they were, before a run started again).
uint64_t g_console_bytes = 0;
uint64_t g_log_bytes = 0;
uint64_t g_console_skip = 0;
uint64_t g_log_skip = 0;

// Writes the bytes to a stream, less those still to be skipped.
void put(std::FILE* stream, const char* text, size_t size, uint64_t& skip) {
  const size_t skipped = static_cast<size_t>(std::min<uint64_t>(skip, size));
  skip -= skipped;
  if (stream != nullptr && skipped < size) std::fwrite(text + skipped, 1, size - skipped, stream);
}

// Writes the bytes to the console and the log file.
void write_text(const char* text, size_t size) {
  if (release::Journal* journal = release::current()) {
    journal->write(release::Journal::Kind::log, std::string_view(text, size));
    return;
  }
  if (size > 0) interrupt::g_mid_line = text[size - 1] != '\n';
  put(stdout, text, size, g_console_skip);
  put(g_log, text, size, g_log_skip);
  g_console_bytes += size;
  g_log_bytes += size;
}

}  // namespace

void log_open(const std::string& path) {
  log_close();
  // Binary mode: the log receives exactly the bytes the console gets, "\r\n" included.
  g_log = std::fopen(path.c_str(), "wb");
  // Written in large blocks (a large run logs a few hundred kB); flushed before any interrupt
  // line and when closed.
  if (g_log != nullptr) std::setvbuf(g_log, nullptr, _IOFBF, kLogBufferSize);
  // An interrupt writes its line at the end of the log, also once the log is closed: through
  // a descriptor of its own (see base/interrupt.h).
  const int before = static_cast<int>(interrupt::g_log_descriptor);
  interrupt::g_log_descriptor = -1;
#if defined(_WIN32)
  if (before >= 0) _close(before);
  if (g_log != nullptr) interrupt::g_log_descriptor = _dup(_fileno(g_log));
#else
  if (before >= 0) ::close(before);
  if (g_log != nullptr) interrupt::g_log_descriptor = ::fcntl(fileno(g_log), F_DUPFD_CLOEXEC, 0);
#endif
  interrupt::g_flush_log = flush_log;
}

void log_close() {
  if (g_log != nullptr) {
    std::fclose(g_log);
    g_log = nullptr;
  }
}

int log_printf(const char* format, ...) {
  interrupt::check();
  if (format == nullptr) return 0;
  char small[2048];
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int needed = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (needed < 0) {
    va_end(again);
    return 0;
  }
  const char* text = small;
  std::vector<char> large;
  if (static_cast<size_t>(needed) >= sizeof small) {
    large.resize(static_cast<size_t>(needed) + 1);
    std::vsnprintf(large.data(), large.size(), format, again);
    text = large.data();
  }
  va_end(again);
  write_text(text, static_cast<size_t>(needed));
  return needed;
}

void log_write(std::string_view text) {
  interrupt::check();
  write_text(text.data(), text.size());
}

void console_write(std::string_view text) {
  if (release::Journal* journal = release::current()) {
    journal->write(release::Journal::Kind::console, text);
    return;
  }
  put(stdout, text.data(), text.size(), g_console_skip);
  g_console_bytes += text.size();
}

LogPosition log_position() { return LogPosition{g_console_bytes, g_log_bytes}; }

void skip_log_since(const LogPosition& position) {
  g_console_skip = g_console_bytes - position.console_bytes;
  g_log_skip = g_log_bytes - position.log_bytes;
  g_console_bytes = position.console_bytes;
  g_log_bytes = position.log_bytes;
}
