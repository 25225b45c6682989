/*
 * Collects the declaration functions that table modules register before main, and turns them on
 * first request into one sorted list that lookups by name search. Conversion takes its name lists,
 * record size and layout from the declaration found there.
 */
#include "lookups/declaration.h"

#include <algorithm>
#include <string>

#include "engine/conversion.h"

namespace {

// A local static exists by the first registration, whatever order the source files are initialised
// in.
std::vector<Declare>& declared() {
  static std::vector<Declare> functions;
  return functions;
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

bool register_declaration(Declare declare) {
  declared().push_back(declare);
  return true;
}

const std::vector<const TableDeclaration*>& table_declarations() {
  // Built once, so a function registered after the first call would not appear.
  static const std::vector<const TableDeclaration*> tables = [] {
    std::vector<const TableDeclaration*> made;
    for (const Declare declare : declared()) made.push_back(&declare());
    std::sort(made.begin(), made.end(), [](const TableDeclaration* a, const TableDeclaration* b) {
      return lower(a->table) < lower(b->table);
    });
    return made;
  }();
  return tables;
}

const TableDeclaration* find_declaration(std::string_view table) {
  const std::string wanted = lower(table);
  for (const TableDeclaration* declaration : table_declarations()) {
    if (lower(declaration->table) == wanted) return declaration;
  }
  return nullptr;
}

TableCallbacks declared_callbacks(const TableDeclaration& table) {
  TableCallbacks callbacks;
  callbacks.accepted_columns = table.accepted_columns;
  callbacks.not_used_columns = table.not_used_columns;
  callbacks.not_parsed_columns = table.not_parsed_columns;
  return callbacks;
}

// The layout is dereferenced, so a declaration without one must not come here. Other callbacks
// pass through unchanged.
int convert_declared(const RunDirs& dirs, const TableDeclaration& table, TableCallbacks callbacks) {
  callbacks.accepted_columns = table.accepted_columns;
  callbacks.not_used_columns = table.not_used_columns;
  callbacks.not_parsed_columns = table.not_parsed_columns;
  return convert_table(dirs, table.table, table.record_size, *table.layout, &callbacks);
}
