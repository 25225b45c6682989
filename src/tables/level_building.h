// What the level-building tables (lvlmaze, lvlprest, lvlsub, lvltypes, lvlwarp) share: their
// records keep no row names, so "Name" gets a short prefix + the record's position, and none of
// them compiles its "Beta" column.
#pragma once

#include <string_view>

#include "engine/module_kit.h"
#include "engine/table.h"

// The phase-1 callbacks of a level-building table; name_prefix must outlive the conversion (a
// string literal).
inline TableCallbacks level_building_callbacks(std::string_view name_prefix) {
  TableCallbacks callbacks;
  callbacks.fill_unlisted_column = record_index_key("Name", name_prefix, KeySource::always);
  callbacks.accepted_columns = {"Name"};
  callbacks.not_used_columns = {"Beta"};
  return callbacks;
}
