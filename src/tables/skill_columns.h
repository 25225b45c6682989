// Pieces the skill tables (skills, skilldesc, missiles, states) share. Each of them provides a
// key list ("sk", "sd", "ml", "st" + record index) in its phase 1, when it converts with plain
// numbers, and converts again in phase 5 with its index columns turned back into text
// (code-list entries, string keys, formulas, keywords) and its flag columns written out.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "base/registry.h"
#include "engine/module_kit.h"
#include "engine/table.h"
#include "lookups/code_list.h"
#include "lookups/declaration.h"
#include "tables/lookup_columns.h"

// The header lists one after the other (families and single columns of one kind of index column).
LookupColumns::Names joined(std::initializer_list<LookupColumns::Names> parts);

// What sets one skill table apart.
struct SkillTable {
  std::string_view file;        // table name, also the file names
  int32_t record_size;
  List list;                    // the key list it provides
  std::string_view key_column;  // the column without a field: key_prefix + record index
  std::string_view key_prefix;
  std::string_view eol_column;  // the end-of-line column, answered "0"; empty when there is none
  const Layout& (*layout)();
  const LookupColumns& (*lookups)();
  NameList not_used_columns;
};

// The declaration of a skill table: its layout and index columns, the key column (which
// provides its list) and the end-of-line column without a field.
TableDeclaration skill_table_declaration(std::string_view module, const SkillTable& table);

// Phase 1: converts with plain numbers; every record's key becomes the list's next entry.
int convert_collecting_keys(const RunDirs& dirs, const SkillTable& table, const TableDeclaration& declared);
// Phase 5: converts with the index columns resolved and the flag columns written out.
int convert_resolving_references(const RunDirs& dirs, const SkillTable& table, const TableDeclaration& declared);
