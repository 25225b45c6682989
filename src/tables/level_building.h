// What the level-building tables (lvlmaze, lvlprest, lvlsub, lvltypes, lvlwarp) share: their
// records keep no row names, so "Name" gets a short prefix + the record's position, and none of
// them compiles its "Beta" column. None of them has an index column.
#pragma once

#include <string_view>
#include <utility>

#include "engine/module_kit.h"
#include "engine/table.h"
#include "lookups/declaration.h"

// The declaration of a level-building table: "Name" (and the further columns given) without a
// field, "Beta" not compiled.
inline TableDeclaration level_building_declaration(std::string_view module, std::string_view table,
                                                   int32_t record_size, const Layout& layout,
                                                   NameList more_accepted = {}) {
  NameList accepted = {"Name"};
  accepted.insert(accepted.end(), more_accepted.begin(), more_accepted.end());
  return {
      .module = module,
      .table = table,
      .record_size = record_size,
      .layout = &layout,
      .lookups = nullptr,
      .accepted_columns = std::move(accepted),
      .not_used_columns = {"Beta"},
  };
}

// The phase-1 callbacks of a level-building table; name_prefix must outlive the conversion (a
// string literal).
inline TableCallbacks level_building_callbacks(std::string_view name_prefix) {
  TableCallbacks callbacks;
  callbacks.fill_unlisted_column = record_index_key("Name", name_prefix, KeySource::always);
  return callbacks;
}
