// What the small key tables share. Each of them exists to give other tables a code list: it
// converts only in phase 1 and, while it converts, collects one entry per record.
//
// Most of them are four-byte code tables: a record is one 4-byte code, and one text column
// that the record does not hold (or, for the calculation tables, the code column itself)
// collects the code. FourByteTable states what differs between them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/registry.h"
#include "engine/table.h"
#include "lookups/code_list.h"
#include "lookups/declaration.h"

// Callbacks of a provider at the start of its phase 1: the list's count is reset, the list is
// allocated by on_record_count (reporting "malloc fail with %u lines" with the given source
// location when the block cannot be had) and released by release_list. Use PROVIDER_CALLBACKS so
// that the location is the provider's own source file.
TableCallbacks provider_callbacks(List provider, const char* source_file, unsigned source_line);
#define PROVIDER_CALLBACKS(provider) provider_callbacks((provider), __FILE__, static_cast<unsigned>(__LINE__))

// The record's 4-byte code: the field at offset 0 up to its first zero byte.
std::string_view record_code(const Record& record);

struct FourByteTable {
  std::string_view file;         // table name, also the file names
  List list;
  std::string_view code_column;  // header of the 4-byte field
  // The collecting column that has no field. Empty: the collector is the code column itself,
  // which keeps its default formatting.
  std::string_view text_column = {};
  bool trim;            // trailing spaces are removed from the list entry
  bool template_first;  // the text column keeps a non-empty template cell instead of the code
  bool eol;             // the table has an "*EOL" column, answered "0"
  NameList accepted_columns = {};
  NameList not_used_columns = {};
};

// The calculation-code tables (misscalc, skillcalc): the "code" column itself collects the
// trimmed codes and keeps its own formatting; "*desc" is not compiled.
FourByteTable calculation_code_table(std::string_view file, List list);

// A key table of one shape (FourByteTable, ModeTable) with its layout and its declaration, both
// made from the shape by the constructor of that shape. A module makes it once (a function-local
// static); it is never copied, since the declaration points at its layout.
template <typename Shape>
struct DeclaredTable {
  DeclaredTable(std::string_view module, Shape shape);
  DeclaredTable(const DeclaredTable&) = delete;
  DeclaredTable& operator=(const DeclaredTable&) = delete;

  Shape table;
  Layout layout;
  TableDeclaration declaration;
};

// A four-byte code table: the list's entries are the codes of the code column.
using DeclaredFourByteTable = DeclaredTable<FourByteTable>;
template <>
DeclaredTable<FourByteTable>::DeclaredTable(std::string_view module, FourByteTable shape);

// Phase 1 of a four-byte code table: converts it and collects its list. callbacks comes from
// PROVIDER_CALLBACKS in the module's own file.
int convert_key_table(const RunDirs& dirs, const DeclaredFourByteTable& table, TableCallbacks callbacks);

// Mode tables (monmode, plrmode): 52-byte records of a 32-byte name and a 20-byte token. A list
// entry holds the mode's name in bytes 0-31 and its code in bytes 32-51; the code is the
// template's code when the template row names one, else the record's token.
inline constexpr size_t kModeNameWidth = 32;
inline constexpr size_t kModeCodeFrom = 32;
inline constexpr size_t kModeCodeWidth = 20;

struct ModeTable {
  std::string_view file;
  List list;
  std::string_view name_column;
  std::string_view token_column;
  std::string_view code_column;  // the collecting column, which has no field
};

// A mode table: the list's codes are the cells of the code column.
using DeclaredModeTable = DeclaredTable<ModeTable>;
template <>
DeclaredTable<ModeTable>::DeclaredTable(std::string_view module, ModeTable shape);

// Phase 1 of a mode table, the same.
int convert_key_table(const RunDirs& dirs, const DeclaredModeTable& table, TableCallbacks callbacks);

// What every key table's module file holds after its table() (a function-local DeclaredFourByteTable
// or DeclaredModeTable in its unnamed namespace): the table's declaration, and the module's
// handler, which converts the table in phase 1 and has nothing to do in the others (the provider
// callbacks' error locations name the module's own file).
#define KEY_TABLE_MODULE(module)                                                                  \
  namespace {                                                                                    \
  const TableDeclaration& module##_declaration() { return table().declaration; }                 \
  int module##_handle(const RunDirs& dirs, int phase) {                                          \
    return phase == 1 ? convert_key_table(dirs, table(), PROVIDER_CALLBACKS(table().table.list)) : 1; \
  }                                                                                              \
  }                                                                                              \
  REGISTER_MODULE(module, module##_handle);                                                      \
  DECLARE_TABLE(module, module##_declaration)

// The code part of entry i of a mode list (List::monmode or List::plrmode), or nothing.
std::optional<std::string_view> mode_code_at(List modes, uint32_t index);
