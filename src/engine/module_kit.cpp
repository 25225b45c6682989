#include "engine/module_kit.h"

#include <filesystem>
#include <system_error>

#include "driver/log.h"
#include "engine/global.h"

namespace fs = std::filesystem;

std::string generated_key(std::string_view prefix, uint32_t number) {
  std::string key(prefix);
  key += std::to_string(number);
  return key;
}

FillUnlisted record_index_key(std::string_view header, std::string_view prefix, KeySource source) {
  return [header, prefix, source](const Record&, std::string_view cell_header, uint32_t record_index,
                                  std::string_view template_cell, std::string& cell) {
    if (cell_header != header) return false;
    if (source == KeySource::template_first && !template_cell.empty()) {
      cell.assign(template_cell);
    } else {
      cell = generated_key(prefix, record_index);
    }
    return true;
  };
}

void copy_text_table(const RunDirs& dirs, std::string_view name) {
  const std::string file = std::string(name) + ".txt";
  const fs::path source = fs::path(dirs.template_dir) / file;
  const fs::path target = fs::path(dirs.output_dir) / file;
  std::error_code error;
  if (fs::exists(target, error) && fs::equivalent(source, target, error)) return;  // already in place
  fs::copy_file(source, target, fs::copy_options::overwrite_existing, error);
  if (error) log_printf("copy %s fail\r\n", source.string().c_str());
}

void add_flag_columns(Layout& layout, std::initializer_list<FlagBit> flags, int32_t width) {
  for (const FlagBit& flag : flags) layout.add_flag(flag.header, flag.offset, width, flag.bit);
}

bool format_flag_bit(const Record& record, const ColumnDescriptor& column, std::string& cell) {
  if (column.bit < 0) return false;
  cell = record.bit(column.offset, static_cast<unsigned>(column.bit)) ? "1" : "0";
  return true;
}

void format_flags_only(const Record& record, const ColumnDescriptor& column, std::string_view, std::string& cell) {
  format_flag_bit(record, column, cell);
}

int convert_with_text_column(const RunDirs& dirs, std::string_view table_name, int32_t record_size,
                             const Layout& layout, std::string_view text_column, FillUnlisted fill) {
  TableCallbacks callbacks;
  callbacks.fill_unlisted_column = std::move(fill);
  callbacks.accepted_columns = {text_column};
  return convert_table(dirs, table_name, record_size, layout, &callbacks);
}
