// The two-column name/token tables (armtype, composit, plrtype): 52-byte records of a 32-byte
// name and a 20-byte token, converted with no callbacks, so every other template column is
// copied from the template row (and reported as unknown).
#pragma once

#include <string_view>

#include "driver/registry.h"

int convert_name_token_table(const RunDirs& dirs, std::string_view table_name);
