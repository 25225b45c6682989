/*
 * Converts a table of 52-byte records through one shared two-column layout, with the table name
 * and unused columns supplied by the caller.
 */
#include "tables/name_token_table.h"

#include <utility>

#include "engine/conversion.h"

int convert_name_token_table(const RunDirs& dirs, std::string_view table_name, NameList not_used_columns) {
  static const Layout columns = {{"Name", 0, FT_STRING, 32}, {"Token", 32, FT_STRING, 20}};
  TableCallbacks callbacks;
  callbacks.not_used_columns = std::move(not_used_columns);
  return convert_table(dirs, table_name, 52, columns, &callbacks);
}
