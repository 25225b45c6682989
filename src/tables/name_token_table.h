// The name/token tables (armtype, composit, plrtype, objmode, objtype): 52-byte records of a
// 32-byte name and a 20-byte token, both kept as text. Every other template column is copied
// from the template row and reported as unknown, unless the table counts it as not used.
#pragma once

#include <string_view>

#include "base/registry.h"
#include "engine/table.h"
#include "lookups/declaration.h"

// The declaration of a name/token table (module and table named alike): no index columns.
TableDeclaration name_token_declaration(std::string_view table_name, NameList not_used_columns = {});

// Converts a declared name/token table.
int convert_name_token_table(const RunDirs& dirs, const TableDeclaration& table);
