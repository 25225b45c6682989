#include "base/log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

std::FILE* g_log = nullptr;

}  // namespace

void log_open(const std::string& path) {
  log_close();
  // Binary mode: the log receives exactly the bytes the console gets, "\r\n" included.
  g_log = std::fopen(path.c_str(), "wb");
}

void log_close() {
  if (g_log != nullptr) {
    std::fclose(g_log);
    g_log = nullptr;
  }
}

int log_printf(const char* format, ...) {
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
  std::fwrite(text, 1, static_cast<size_t>(needed), stdout);
  if (g_log != nullptr) std::fwrite(text, 1, static_cast<size_t>(needed), g_log);
  return needed;
}
