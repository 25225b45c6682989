// The name/token tables (armtype, composit, plrtype, objmode, objtype): 52-byte records of a
// 32-byte name and a 20-byte token, both kept as text. Every other template column is copied
// from the template row and reported as unknown, unless the table counts it as not used.
#pragma once

#include <string_view>

#include "base/registry.h"
#include "engine/table.h"

int convert_name_token_table(const RunDirs& dirs, std::string_view table_name, NameList not_used_columns = {});
