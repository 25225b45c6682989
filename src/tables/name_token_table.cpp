/*
 * Describes 52-byte records with one shared layout and converts them with empty callbacks, so the
 * declaration alone steers the result.
 */
#include "tables/name_token_table.h"

#include <utility>

namespace {

constexpr int32_t kRecordSize = 52;

const Layout& layout() {
  // Name fills bytes 0-31 and Token 32-51, which together make up kRecordSize.
  static const Layout columns = {{"Name", 0, FT_STRING, 32}, {"Token", 32, FT_STRING, 20}};
  return columns;
}

}  // namespace

TableDeclaration name_token_declaration(std::string_view table_name, NameList not_used_columns) {
  return {
      .module = table_name,
      .table = table_name,
      .record_size = kRecordSize,
      .layout = &layout(),
      .not_used_columns = std::move(not_used_columns),
  };
}

int convert_name_token_table(const RunDirs& dirs, const TableDeclaration& table) {
  return convert_declared(dirs, table, TableCallbacks{});
}
