// The run log: every console line of the program goes through log_printf, which writes the
// text to standard output and appends the same bytes to output.txt while the log is open.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#if defined(__GNUC__)
#define TXT_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define TXT_PRINTF_FORMAT(fmt, args)
#endif

// Formats printf-style and writes the text to the console and the log file. Messages of any
// length are written whole. Returns the number of characters formatted; an absent format
// writes nothing and returns 0.
int log_printf(const char* format, ...) TXT_PRINTF_FORMAT(1, 2);
// Writes text as it is, as log_printf("%.*s", ...) would, without formatting it.
void log_write(std::string_view text);
// Writes text to the console only (notes for whoever watches the run that are not part of its log).
void console_write(std::string_view text);

// How much text the console and the log have been given so far; skip_log_since makes the text
// given after that position count as not given, and leaves out as many bytes of what comes next
// (a run that starts again writes again what it wrote already).
struct LogPosition {
  uint64_t console_bytes = 0;
  uint64_t log_bytes = 0;
};
LogPosition log_position();
void skip_log_since(const LogPosition& position);

// Opens (creating or truncating) the log file; a failure leaves the log on the console only.
void log_open(const std::string& path);
void log_close();

// The GB2312 full stop, written three times between the parts of every summary line.
#define TXT_FULL_STOPS "\xA1\xA3\xA1\xA3\xA1\xA3"

// The first half of every error report: where in the program it was raised. Source paths are
// recorded relative to the source tree by the build.
#define LOG_ERROR_LOCATION() log_printf("[error]: %s-%u\r\n\t", __FILE__, static_cast<unsigned>(__LINE__))

// An error about one file: the location, the message, then the file's path (a std::string) on a
// line of its own.
#define LOG_FILE_ERROR(message, path)    \
  do {                                   \
    LOG_ERROR_LOCATION();                \
    log_printf("%s", message);           \
    log_printf("\t%s\r\n", (path).c_str()); \
  } while (0)
