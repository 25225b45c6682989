// What each compiled table stores and what its columns refer to, declared once per table: the
// record layout (field, offset, type and width of every column), the index columns (which code
// list, the string keys or which formula store a column's number stands for, and the columns
// whose cells the module's own callbacks write from such lookups), the header names the table
// accepts without a field, and the code lists it provides with the column each one comes from.
//
// The rebuild converts with these declarations, and txtrebuild-check reads the same ones to find
// cells that no rebuild could have written.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "base/run.h"
#include "engine/table.h"
#include "lookups/code_list.h"

// A table's index columns (tables/lookup_columns.h).
class LookupColumns;

// How the entries of a provided list come from the providing table's column.
enum class ListCodes {
  typed,      // codes as the table's rows spell them: two rows of one code are a fault
  generated,  // keys the rebuild writes itself (a prefix and a number)
  distinct,   // keys the rebuild writes, each one once however many rows hold it
};

// A code list a table provides: its entries are the cells of this column (for a mode list, the
// code part of each entry).
struct ProvidedList {
  List list;
  std::string_view column;
  ListCodes codes = ListCodes::typed;
  bool trimmed = true;  // the entry loses the code's trailing spaces
  // Generated keys written over the column's own field: this prefix and the field's number.
  std::string_view key_prefix = {};
};

struct TableDeclaration {
  std::string_view module;  // the registry name of the module that converts the table
  std::string_view table;   // the table's name, also its file names
  int32_t record_size = 0;
  const Layout* layout = nullptr;
  const LookupColumns* lookups = nullptr;  // none: the table has no index columns
  NameList accepted_columns = {};          // columns without a field that the table holds
  NameList not_used_columns = {};          // columns the game does not compile
  NameList not_parsed_columns = {};
  std::vector<ProvidedList> provides = {};
};

using Declare = const TableDeclaration& (*)();

// Called (through DECLARE_TABLE) by a table module's source file before main runs.
bool register_declaration(Declare declare);
#define DECLARE_TABLE(name, declare) \
  [[maybe_unused]] static const bool txt_table_declared_##name = register_declaration(declare)

// Every declared table, in the order of their names (byte order of the lower-cased names).
const std::vector<const TableDeclaration*>& table_declarations();
// The declaration of a table by name, compared ignoring ASCII case, or nullptr.
const TableDeclaration* find_declaration(std::string_view table);

// The callbacks a declared table converts with: its name lists, the rest empty.
TableCallbacks declared_callbacks(const TableDeclaration& table);
// Converts a declared table with these callbacks (their name lists replaced by the declaration's).
int convert_declared(const RunDirs& dirs, const TableDeclaration& table, TableCallbacks callbacks);
