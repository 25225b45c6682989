/*
 * Turns each record's string index into a text cell: handle_name_parts picks the work by phase and
 * hands its rules to convert_name_parts, which hooks the Name column and runs convert_table.
 */
#include "tables/name_parts.h"

#include "engine/conversion.h"
#include "engine/module_kit.h"
#include "lookups/strings.h"

namespace {

const Layout& layout() {
  static const Layout columns = {{"Name", 0, FT_UINT16, 2}};
  return columns;
}

}  // namespace

int convert_name_parts(const RunDirs& dirs, const NamePartRules& rules, const FillUnlisted& extra_columns,
                       NameList accepted_columns) {
  TableCallbacks callbacks;
  // The lambda holds rules by reference, so the caller's object must stay alive until
  // convert_table returns.
  callbacks.override_column = one_column("Name", [&rules](const Record& record, std::string& cell) {
    const uint16_t index = record.u16(0);
    if (const auto key = string_key_at(index, rules.excluded_key)) {
      cell.assign(*key);
    } else if (!rules.fallback_prefix.empty()) {
      // With the prefix "xx", an unresolved index 12 gives "xx12".
      cell = generated_key(rules.fallback_prefix, index);
    }
    return true;
  });
  callbacks.fill_unlisted_column = extra_columns;
  callbacks.accepted_columns = std::move(accepted_columns);
  return convert_table(dirs, rules.table_name, kNamePartRecordSize, layout(), &callbacks);
}

int handle_name_parts(const RunDirs& dirs, int phase, const NamePartRules& rules) {
  switch (phase) {
    case 2: run_dependency("string"); return 1;
    case 5: return convert_name_parts(dirs, rules);
    default: return 1;
  }
}
