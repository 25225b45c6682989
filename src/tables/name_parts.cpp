#include "tables/name_parts.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "engine/module_kit.h"
#include "lookups/strings.h"
#include "tables/lookup_columns.h"

namespace {

const Layout& layout() {
  static const Layout columns = {{"Name", 0, FT_UINT16, 2}};
  return columns;
}

// "Name" as the string key at its index, "dummy" included; an index without a key leaves the
// cell empty.
const LookupColumns& string_key_lookups() {
  static const LookupColumns columns = LookupColumns(layout()).string_keys(LookupKind::string_key_any, {"Name"});
  return columns;
}

// "Name" written by the module: the string key, else the fallback prefix + the index (one set of
// lookups per table, for its prefix).
const LookupColumns& fallback_lookups(std::string_view prefix) {
  static std::map<std::string, LookupColumns, std::less<>> by_prefix;
  static std::mutex by_prefix_mutex;  // the tables convert on workers of the run at once
  const std::lock_guard lock(by_prefix_mutex);
  auto found = by_prefix.find(prefix);
  if (found == by_prefix.end()) {
    found = by_prefix
                .emplace(std::string(prefix), LookupColumns(layout()).generated_keys(LookupKind::string_key_or_generated,
                                                                                     prefix, {"Name"}))
                .first;
  }
  return found->second;
}

}  // namespace

TableDeclaration name_part_declaration(const NamePartRules& rules, NameList accepted_columns) {
  const bool plain = rules.fallback_prefix.empty() && !rules.excluded_key;
  return {
      .module = rules.table_name,
      .table = rules.table_name,
      .record_size = kNamePartRecordSize,
      .layout = &layout(),
      .lookups = plain ? &string_key_lookups() : &fallback_lookups(rules.fallback_prefix),
      .accepted_columns = std::move(accepted_columns),
  };
}

int convert_name_parts(const RunDirs& dirs, const TableDeclaration& table, const NamePartRules& rules,
                       const FillUnlisted& extra_columns) {
  TableCallbacks callbacks;
  // A column of the declaration's string key kind is answered by its lookups; one written by
  // the module falls through to this cell.
  callbacks.override_column =
      resolved_by(*table.lookups, one_column("Name", [&rules](const Record& record, std::string& cell) {
        const uint16_t index = record.u16(0);
        if (const auto key = string_key_at(index, rules.excluded_key)) {
          cell.assign(*key);
        } else if (!rules.fallback_prefix.empty()) {
          cell = generated_key(rules.fallback_prefix, index);
        }
        return true;
      }));
  callbacks.fill_unlisted_column = extra_columns;
  return convert_declared(dirs, table, std::move(callbacks));
}

int handle_name_parts(const RunDirs& dirs, int phase, const TableDeclaration& table, const NamePartRules& rules) {
  switch (phase) {
    case 2: run_dependency("string"); return 1;
    case 5: return convert_name_parts(dirs, table, rules);
    default: return 1;
  }
}
