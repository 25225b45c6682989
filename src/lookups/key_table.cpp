/*
 * Converts the small code and mode tables and fills their code lists in the same pass. A table's
 * shape is expanded into a layout and a declaration, provider_callbacks prepares the list, and
 * convert_key_table adds the callback that appends one entry per record while the cells are
 * written.
 */
#include "lookups/key_table.h"

#include <new>
#include <stdexcept>
#include <utility>

#include "base/log.h"
#include "engine/conversion.h"
#include "engine/module_kit.h"

TableCallbacks provider_callbacks(List provider, const char* source_file, unsigned source_line) {
  CodeList& list = code_list(provider);
  // Happens at the call and not when the records arrive, so the callbacks must be made before the
  // table's conversion starts filling the list.
  list.reset_count();
  TableCallbacks callbacks;
  callbacks.on_record_count = [&list, source_file, source_line](uint32_t records) {
    const auto report = [&] {
      log_printf("[error]: %s-%u\r\n\t", source_file, source_line);
      log_printf("malloc fail with %u lines\r\n", records);
    };
    // A failed allocation is logged and goes no further: the list stays without a block, appends
    // only count, and lookups give nothing.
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

// Leaves text_column unset, which makes convert_key_table collect the codes from the code column
// itself.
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

// The declaration points at this object's own layout, so the object has to stay where it was
// built.
template <>
DeclaredTable<FourByteTable>::DeclaredTable(std::string_view module, FourByteTable shape)
    : table(std::move(shape)),
      layout({{table.code_column, 0, FT_STRING, 4}}),
      declaration({
          .module = module,
          .table = table.file,
          .record_size = 4,
          .layout = &layout,
          .lookups = nullptr,
          .accepted_columns = table.accepted_columns,
          .not_used_columns = table.not_used_columns,
          .provides = {{table.list, table.code_column, ListCodes::typed, table.trim}},
      }) {}

int convert_key_table(const RunDirs& dirs, const DeclaredFourByteTable& declared, TableCallbacks callbacks) {
  const FourByteTable& table = declared.table;
  const ProvidedList& provided = declared.declaration.provides[0];
  CodeList& list = code_list(provided.list);
  const bool trim = provided.trimmed;
  if (table.text_column.empty()) {
    // Used only to collect the code: the cell is left untouched and the result is false.
    callbacks.override_column = one_column(provided.column, [&list, trim](const Record& record, std::string&) {
      list.append(record_code(record), trim);
      return false;
    });
  } else {
    callbacks.fill_unlisted_column = [&table, &list, trim](const Record& record, std::string_view header, uint32_t,
                                                           std::string_view template_cell, std::string& cell) {
      if (table.eol && header == "*EOL") {
        cell = "0";
        return true;
      }
      // The append stands behind this test so that the other unlisted columns of a record add no
      // second entry.
      if (header != table.text_column) return false;
      const std::string_view code = record_code(record);
      list.append(code, trim);
      // Only the list entry is trimmed, and it holds the record's code even where the cell keeps
      // the template's name.
      cell.assign(table.template_first && !template_cell.empty() ? template_cell : code);
      return true;
    };
  }
  return convert_declared(dirs, declared.declaration, std::move(callbacks));
}

template <>
DeclaredTable<ModeTable>::DeclaredTable(std::string_view module, ModeTable shape)
    : table(shape),
      layout({{table.name_column, 0, FT_STRING, static_cast<int32_t>(kModeNameWidth)},
              {table.token_column, kModeCodeFrom, FT_STRING, static_cast<int32_t>(kModeCodeWidth)}}),
      declaration({
          .module = module,
          .table = table.file,
          .record_size = 52,
          .layout = &layout,
          .lookups = nullptr,
          .accepted_columns = {table.code_column},
          .provides = {{table.list, table.code_column}},
      }) {}

int convert_key_table(const RunDirs& dirs, const DeclaredModeTable& declared, TableCallbacks callbacks) {
  const ProvidedList& provided = declared.declaration.provides[0];
  CodeList& list = code_list(provided.list);
  callbacks.fill_unlisted_column = [code_column = provided.column, &list](
                                       const Record& record, std::string_view header, uint32_t,
                                       std::string_view template_cell, std::string& cell) {
    if (header != code_column) return false;
    // Taken before append raises the count, so that the code goes into the same entry as the name.
    const uint32_t entry = list.count();
    // This clears the entry's full width, so the code part has to be written after it; the other
    // way round the code would be erased.
    list.append(record.text(0, kModeNameWidth), false);
    const bool from_template = !template_cell.empty();
    // A code in the template wins over the record's token, in the list as well as in the cell.
    const std::string_view code = from_template ? template_cell : record.text(kModeCodeFrom, kModeCodeWidth);
    list.write_part(entry, kModeCodeFrom, kModeCodeWidth, code);
    if (from_template) return false;  // the engine copies the template's code
    cell.assign(code);
    return true;
  };
  return convert_declared(dirs, declared.declaration, std::move(callbacks));
}

// Reads the code part directly, as at() stops at the first zero byte, normally the end of the
// name.
std::optional<std::string_view> mode_code_at(List modes, uint32_t index) {
  return code_list(modes).part_at(index, kModeCodeFrom, kModeCodeWidth);
}
