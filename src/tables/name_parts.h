// The four name part tables of unique monsters and items (uniqueprefix, uniquesuffix,
// uniquetitle, uniqueappellation): one 2-byte string index per record, written back as its
// string key in phase 5.
#pragma once

#include <optional>
#include <string_view>

#include "base/registry.h"
#include "engine/module_kit.h"
#include "engine/table.h"
#include "lookups/declaration.h"

constexpr int32_t kNamePartRecordSize = 2;

struct NamePartRules {
  std::string_view table_name;                   // also the module's registry name
  std::optional<std::string_view> excluded_key;  // a key that counts as no key
  std::string_view fallback_prefix;              // "": an unresolved index gives an empty cell,
                                                 // else prefix + the index
};

// The declaration of a name part table: "Name" is a string key (with a fallback prefix: a string
// key, else prefix + the index, written by the module); accepted_columns are template columns
// the records lack.
TableDeclaration name_part_declaration(const NamePartRules& rules, NameList accepted_columns = {});

// Phase 5 of a name part table; extra_columns fills template columns the records lack.
int convert_name_parts(const RunDirs& dirs, const TableDeclaration& table, const NamePartRules& rules,
                       const FillUnlisted& extra_columns = {});

// A name part module's handler: the string tables in phase 2, the conversion in phase 5.
int handle_name_parts(const RunDirs& dirs, int phase, const TableDeclaration& table, const NamePartRules& rules);
