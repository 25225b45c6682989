/*
 * Helpers that table modules use to fill a Layout with families of columns and to answer the cells
 * the engine asks them for. The hooks work in two stages: a planner compares the header once per
 * column and returns either a handler or an empty one, and that handler then runs for each record.
 * The add functions compute headers and byte offsets and hand them to the Layout. Copying a
 * text-only table stands apart, as it moves the file without any record conversion. No state is
 * kept between calls.
 */
#include "engine/module_kit.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "base/files.h"
#include "base/log.h"
#include "engine/conversion.h"

namespace fs = std::filesystem;

std::string generated_key(std::string_view prefix, uint32_t number) {
  // A uint32_t has at most ten decimal digits (4294967295), so to_chars cannot run out of room
  // here. It writes no terminating zero, hence the append up to written.ptr.
  char digits[16];
  const auto written = std::to_chars(digits, digits + sizeof digits, number);
  std::string key;
  key.reserve(prefix.size() + static_cast<size_t>(written.ptr - digits));
  key.append(prefix);
  key.append(digits, written.ptr);
  return key;
}

FillUnlisted record_index_key(std::string_view header, std::string_view prefix, KeySource source) {
  return [header, prefix, source](std::string_view column) -> CellHandler {
    if (column != header) return {};
    // Only views are captured, so the text behind prefix must outlive the handler, just as the
    // header text must outlive the planner.
    return [prefix, source](const Record&, uint32_t record_index, std::string_view template_cell, std::string& cell) {
      if (source == KeySource::template_first && !template_cell.empty()) {
        cell.assign(template_cell);
      } else {
        cell = generated_key(prefix, record_index);
      }
      return true;
    };
  };
}

int copy_text_table(const RunDirs& dirs, std::string_view name) {
  const std::string file = std::string(name) + ".txt";
  const fs::path source = files::find_input(dirs.template_dir, file);
  const fs::path target = fs::path(dirs.output_dir) / file;
  std::error_code error;
  // When both paths lead to one file there is nothing to copy. The exists test comes first because
  // equivalent reports an error for a missing target.
  if (fs::exists(target, error) && fs::equivalent(source, target, error)) return 1;  // already in place
  // Read whole, then written whole through a temporary (replacing an existing file only once
  // the copy is complete): a plain byte copy that behaves the same on every platform.
  const std::optional<std::string> bytes = files::read_file(source);
  if (!bytes) {
    log_printf("copy %s fail\r\n", source.string().c_str());
    return 1;
  }
  if (files::write_file_whole(target, *bytes)) return 1;
  log_printf("copy %s fail\r\n", source.string().c_str());
  LOG_FILE_ERROR("write txt file fail\r\n", target.string());
  return 0;
}

void add_flag_columns(Layout& layout, std::initializer_list<FlagBit> flags, int32_t width) {
  for (const FlagBit& flag : flags) layout.add_flag(flag.header, flag.offset, width, flag.bit);
}

bool format_flag_bit(const Record& record, const ColumnDescriptor& column, std::string& cell) {
  // The cell is left untouched here, so a caller that ignores the result, as format_flags_only
  // does, keeps what it passed in.
  if (column.bit < 0) return false;
  cell.clear();
  cell.push_back(flag_is_set(record, column) ? '1' : '0');
  return true;
}

void format_flags_only(const Record& record, const ColumnDescriptor& column, std::string_view, std::string& cell) {
  format_flag_bit(record, column, cell);
}

std::string numbered_header(std::string_view prefix, uint32_t n, std::string_view suffix) {
  std::string header(prefix);
  header += std::to_string(n);
  header += suffix;
  return header;
}

std::vector<std::string> numbered(std::string_view prefix, uint32_t first, uint32_t last, std::string_view suffix) {
  std::vector<std::string> headers;
  for (uint32_t n = first; n <= last; ++n) headers.push_back(numbered_header(prefix, n, suffix));
  return headers;
}

std::optional<uint32_t> header_number(std::string_view header, std::string_view prefix, std::string_view suffix) {
  // The length test demands at least one digit and keeps prefix and suffix from claiming the same
  // characters.
  if (header.size() <= prefix.size() + suffix.size() || !header.starts_with(prefix) || !header.ends_with(suffix)) {
    return std::nullopt;
  }
  const std::string_view digits = header.substr(prefix.size(), header.size() - prefix.size() - suffix.size());
  uint64_t n = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<uint64_t>(c - '0');
    // Checked after each digit, so n stays far below the 64-bit limit however long the digit run
    // is. Leading zeros pass: "007" gives 7.
    if (n > 0xFFFFFFFFULL) return std::nullopt;
  }
  return static_cast<uint32_t>(n);
}

void add_numbered(Layout& layout, std::string_view prefix, uint32_t first, uint32_t last, uint32_t offset,
                  uint32_t step, FieldType type, int32_t width, std::string_view suffix) {
  // The step is independent of the width, so members may lie apart: offset 16, step 8 and width 4
  // put the first at 16 and the second at 24.
  for (uint32_t n = first; n <= last; ++n, offset += step) layout.add(numbered_header(prefix, n, suffix), offset, type, width);
}

void add_difficulty_columns(Layout& layout, std::string_view name, uint32_t offset, FieldType type, int32_t width) {
  const std::string plain(name);
  // The width doubles as the stride: offset 100 with width 4 gives fields at 100, 104 and 108.
  const auto step = static_cast<uint32_t>(width);
  layout.add(plain, offset, type, width);
  layout.add(plain + "(N)", offset + step, type, width);
  layout.add(plain + "(H)", offset + 2 * step, type, width);
}

bool end_of_line_cell(const Record&, uint32_t, std::string_view, std::string& cell) {
  cell.assign(1, '0');
  return true;
}

FillUnlisted end_of_line_writer(std::string_view header) {
  return [header](std::string_view column) -> CellHandler {
    if (column != header) return {};
    return end_of_line_cell;
  };
}

CellHandler first_answer(std::vector<CellHandler> handlers) {
  // Calling an empty std::function throws, so these go before the loop below can reach them.
  std::erase_if(handlers, [](const CellHandler& handler) { return !handler; });
  if (handlers.empty()) return {};
  if (handlers.size() == 1) return std::move(handlers.front());
  return [handlers = std::move(handlers)](const Record& record, uint32_t record_index, std::string_view template_cell,
                                          std::string& cell) {
    // Order in the vector is priority. The cell is not cleared between tries, so whatever a
    // declining handler wrote is seen by the next.
    for (const CellHandler& handler : handlers) {
      if (handler(record, record_index, template_cell, cell)) return true;
    }
    return false;
  };
}
