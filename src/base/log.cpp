#include "base/log.h"

#include <cstdarg>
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

// Writes the bytes to the console and the log file.
void write_text(const char* text, size_t size) {
  if (release::Journal* journal = release::current()) {
    journal->write(release::Journal::Kind::log, std::string_view(text, size));
    return;
  }
  if (size > 0) interrupt::g_mid_line = text[size - 1] != '\n';
  std::fwrite(text, 1, size, stdout);
  if (g_log != nullptr) std::fwrite(text, 1, size, g_log);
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
  std::fwrite(text.data(), 1, text.size(), stdout);
}
