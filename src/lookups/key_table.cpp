/*
 * Turns a table conversion into the source of a code list: column handlers that answer cells also
 * write the list entries. provider_callbacks comes first, resetting the list's count and tying its
 * allocation and release to the run. A converter then adds its column handler to those callbacks
 * and hands them to convert_table. The handlers keep references to the table description and the
 * list, so both must outlive that call.
 */
#include "lookups/key_table.h"

#include <new>
#include <stdexcept>

#include "base/log.h"
#include "engine/conversion.h"
#include "engine/module_kit.h"

TableCallbacks provider_callbacks(List provider, const char* source_file, unsigned source_line) {
  CodeList& list = code_list(provider);
  list.reset_count();
  TableCallbacks callbacks;
  callbacks.on_record_count = [&list, source_file, source_line](uint32_t records) {
    const auto report = [&] {
      log_printf("[error]: %s-%u\r\n\t", source_file, source_line);
      log_printf("malloc fail with %u lines\r\n", records);
    };
    // A failed allocation is logged here and goes no further, so neither exception leaves the
    // callback. A length_error, the standard library's answer to an impossible size, is reported
    // like exhausted memory.
    try {
      list.allocate(records);
    } catch (const std::bad_alloc&) {
      report();
    } catch (const std::length_error&) {
      report();
    }
  };
  callbacks.release_list = [&list] { list.release(); };
  return callbacks;
}

std::string_view record_code(const Record& record) { return record.text(0, 4); }

FourByteTable calculation_code_table(std::string_view file, List list) {
  return {
      .file = file,
      .list = list,
      .code_column = "code",
      .trim = true,
      .template_first = false,
      .eol = false,
      .not_used_columns = {"*desc"},
  };
}

int convert_four_byte_table(const RunDirs& dirs, const FourByteTable& table, TableCallbacks callbacks) {
  const Layout layout = {{table.code_column, 0, FT_STRING, 4}};
  CodeList& list = code_list(table.list);
  if (table.text_column.empty()) {
    // Returning false after the append leaves the cell to its default formatting; the handler is
    // here only to collect.
    callbacks.override_column = one_column(table.code_column, [&table, &list](const Record& record, std::string&) {
      list.append(record_code(record), table.trim);
      return false;
    });
  } else {
    callbacks.fill_unlisted_column = [&table, &list](const Record& record, std::string_view header, uint32_t,
                                                     std::string_view template_cell, std::string& cell) {
      // This answer comes before the append, so the extra column adds no second list entry for the
      // record.
      if (table.eol && header == "*EOL") {
        cell = "0";
        return true;
      }
      if (header != table.text_column) return false;
      const std::string_view code = record_code(record);
      list.append(code, table.trim);
      // The list gets the code whichever text the cell shows. With template_first, a template cell
      // "Amazon" and a code "ama" give the cell "Amazon" and the entry "ama". The cell takes the
      // code untrimmed even when trim shortens the entry.
      cell.assign(table.template_first && !template_cell.empty() ? template_cell : code);
      return true;
    };
  }
  callbacks.accepted_columns = table.accepted_columns;
  callbacks.not_used_columns = table.not_used_columns;
  return convert_table(dirs, table.file, 4, layout, &callbacks);
}

int convert_mode_table(const RunDirs& dirs, const ModeTable& table, TableCallbacks callbacks) {
  const Layout layout = {{table.name_column, 0, FT_STRING, static_cast<int32_t>(kModeNameWidth)},
                         {table.token_column, kModeCodeFrom, FT_STRING, static_cast<int32_t>(kModeCodeWidth)}};
  CodeList& list = code_list(table.list);
  callbacks.fill_unlisted_column = [&table, &list](const Record& record, std::string_view header, uint32_t,
                                                   std::string_view template_cell, std::string& cell) {
    if (header != table.code_column) return false;
    // The count before the append is the new entry's index, which write_part needs to put the code
    // behind the name.
    const uint32_t entry = list.count();
    list.append(record.text(0, kModeNameWidth), false);
    const bool from_template = !template_cell.empty();
    const std::string_view code = from_template ? template_cell : record.text(kModeCodeFrom, kModeCodeWidth);
    list.write_part(entry, kModeCodeFrom, kModeCodeWidth, code);
    if (from_template) return false;  // the engine copies the template's code
    cell.assign(code);
    return true;
  };
  callbacks.accepted_columns = {table.code_column};
  return convert_table(dirs, table.file, 52, layout, &callbacks);
}

std::optional<std::string_view> mode_code_at(List modes, uint32_t index) {
  return code_list(modes).part_at(index, kModeCodeFrom, kModeCodeWidth);
}
