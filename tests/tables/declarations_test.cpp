// The column declarations: every column the rebuild resolves through a code list, the string
// tables or a formula store, seen while it converts the sample set, is declared with that target;
// every code list has the table and column it comes from.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>

#include "base/lookup_trace.h"
#include "base/registry.h"
#include "formula/formula_store.h"
#include "lookups/declaration.h"
#include "support/fixture.h"
#include "support/in_process.h"
#include "tables/lookup_columns.h"

namespace {

namespace fs = std::filesystem;
using lookup_trace::Source;

struct Lookup {
  std::string table;
  std::string header;
  Source source;
  int which;
  bool operator<(const Lookup& o) const {
    return std::tie(table, header, source, which) < std::tie(o.table, o.header, o.source, o.which);
  }
};

// Every (table, column) the conversions resolved, with each target it read.
struct Seen : lookup_trace::Listener {
  std::string table;
  std::string header;
  std::set<Lookup> lookups;
  void column(std::string_view t, std::string_view h) override {
    table = t;
    header = h;
  }
  void looked_up(Source source, int which) override {
    if (!header.empty()) lookups.insert({table, header, source, which});
  }
};

// The lookups of a whole run over the sample set.
const std::set<Lookup>& sample_run_lookups() {
  static const std::set<Lookup> seen = [] {
    fixture::RunTree tree;
    const fs::path examples = fs::path(TXTREBUILD_SOURCE_DIR) / "examples";
    for (const char* dir : {"template", "bin"}) {
      fs::copy(examples / dir, tree.root.path() / dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    Seen listener;
    fixture::InProcessRun run(tree);
    lookup_trace::set_listener(&listener);
    for (std::string_view name : kModuleNames) run.phases(name);
    lookup_trace::set_listener(nullptr);
    return listener.lookups;
  }();
  return seen;
}

// What a declared column does not account for in a lookup, or "" when it accounts for it.
std::string undeclared(const Lookup& lookup) {
  const std::string where = lookup.table + " column \"" + lookup.header + "\": ";
  const TableDeclaration* table = find_declaration(lookup.table);
  if (table == nullptr) return where + "the table has no declaration";
  const LookupColumn* column = table->lookups == nullptr ? nullptr : table->lookups->find(lookup.header);
  if (column == nullptr) return where + "resolved by the rebuild, not declared as an index column";
  switch (lookup.source) {
    case Source::code_list: {
      const std::vector<List> lists = lists_read(*column);
      if (std::find(lists.begin(), lists.end(), static_cast<List>(lookup.which)) != lists.end()) return {};
      return where + "reads the list of " + std::string(code_list(static_cast<List>(lookup.which)).provider()) +
             ", which its declaration does not name";
    }
    case Source::string_key:
      if (reads_string_keys(column->kind)) return {};
      return where + "reads string keys, which its declaration does not say";
    case Source::formula:
      if (column->kind == LookupKind::formula && static_cast<int>(column->store) == lookup.which) return {};
      return where + "reads formula store " + std::to_string(lookup.which) + ", which its declaration does not name";
  }
  return where + "unknown lookup";
}

TEST(Declarations, EveryColumnTheRebuildResolvesIsDeclaredWithItsTarget) {
  const std::set<Lookup>& seen = sample_run_lookups();
  // The sample set resolves hundreds of columns: the run above did trace the conversions.
  ASSERT_GT(seen.size(), 500U);
  for (const Lookup& lookup : seen) {
    const std::string fault = undeclared(lookup);
    EXPECT_TRUE(fault.empty()) << fault;
  }
}

TEST(Declarations, ALookupTheDeclarationDoesNotNameIsCaught) {
  // montype's equiv1 is declared as a montype code; a lookup of another list, or of the string
  // tables, in that column, or any lookup in a column it does not declare, is a fault.
  EXPECT_EQ(undeclared({"montype", "equiv1", Source::code_list, static_cast<int>(List::montype)}), "");
  EXPECT_NE(undeclared({"montype", "equiv1", Source::code_list, static_cast<int>(List::skills)}), "");
  EXPECT_NE(undeclared({"montype", "equiv1", Source::string_key, 0}), "");
  EXPECT_NE(undeclared({"montype", "type", Source::code_list, static_cast<int>(List::montype)}), "");
  EXPECT_NE(undeclared({"montype", "strsing", Source::formula, static_cast<int>(FormulaStore::skillscode)}), "");
}

TEST(Declarations, EveryCodeListHasItsTableAndColumn) {
  std::set<List> provided;
  for (const TableDeclaration* table : table_declarations()) {
    for (const ProvidedList& list : table->provides) {
      EXPECT_TRUE(provided.insert(list.list).second)
          << code_list(list.list).provider() << " is provided by two tables";
      // The column is one the table's header holds: a field or an accepted column.
      const bool known = table->layout->find(normalize_column_name(list.column)) != nullptr ||
                         name_in_list(table->accepted_columns, list.column);
      EXPECT_TRUE(known) << table->table << " provides " << code_list(list.list).provider() << " from \""
                         << list.column << "\", which it does not declare";
    }
  }
  for (int k = 0; k <= static_cast<int>(List::superuniques); ++k) {
    EXPECT_TRUE(provided.count(static_cast<List>(k)) == 1)
        << "no table says where the list of " << code_list(static_cast<List>(k)).provider() << " comes from";
  }
}

}  // namespace
