// What the game compiles a cell of a text table to, for telling a changed cell from a re-spelled
// one (txtrebuild-changes and txtrebuild-merge). The rules come from the table modules'
// declarations as txtrebuild-check reads them (tools/check/column_rules.h):
// - a plain number field: the number the field holds ("" = "0" = "+0" = "00", "7" = "007"; -1
//   and 255 are one byte); a cell that is no whole number or does not fit the field is only
//   itself;
// - a flag: the whole number;
// - a code column: the entry of its lists that the cell names, as txtrebuild-check finds it (the
//   cell unquoted, equal to an entry as the list holds it); only in folders that hold the
//   providing tables;
// - the code column of a providing table: the entry it gives its list (trailing spaces dropped
//   where the list drops them), when that fits the entry;
// - a formula column: the formula as it reads in its store's grammar (canonical_formula), for
//   formulas of up to 1024 bytes (the game's cell);
// - everything else (other columns, comment columns, the first column, tables the modules do not
//   know): the bytes.
// Rules are made once per table and column; comparing two cells allocates nothing but the
// formulas' scratch texts, kept from one comparison to the next.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "column_rules.h"
#include "table_text.h"

namespace compiled {

// The code lists of one folder as its providing tables give them, each read when first needed.
class FolderLists {
 public:
  // The bytes of the folder's table of this file name ("itemtypes.txt"), found as the companions
  // find tables (ignoring case), or nothing when the folder has none or it cannot be read.
  using Reader = std::function<std::optional<std::string>(std::string_view file_name)>;
  explicit FolderLists(Reader read) : read_(std::move(read)) {}

  // 1 the list holds the entry, 0 it does not, -1 the folder has no providing table of it.
  int has(List list, std::string_view entry);

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
  };
  struct Entries {
    bool read = false;
    bool known = false;
    std::unordered_set<std::string, Hash, std::equal_to<>> entries;
  };
  static constexpr size_t kLists = static_cast<size_t>(List::superuniques) + 1;

  Reader read_;
  std::array<Entries, kLists> lists_;
};

// A reader of the tables of a folder as the companions list them (table_text::list_tables): a
// name is found as it is, else as the first name equal to it ignoring ASCII case.
FolderLists::Reader folder_reader(const std::vector<table_text::TableFile>& tables);

enum class Compare { bytes, number, flag, code, provided, formula };

// How the cells of one column compare.
struct ColumnRule {
  Compare compare = Compare::bytes;
  int bits = 32;                  // number
  std::vector<List> lists;        // code
  ProvidedList provided{};        // provided
  const formula::StoreRules* formulas = nullptr;  // formula
};

// The rules of one table's columns.
class TableRules {
 public:
  // For the table of this file name ("Weapons.TXT"): a table the modules do not know compares
  // every column by its bytes.
  explicit TableRules(std::string_view file_name);
  bool known() const { return table_ != nullptr; }
  // The rule of the column with this header text; `first`: it is the first column of a version
  // (the row names), which compares by its bytes.
  ColumnRule rule(std::string_view header, bool first) const;

 private:
  const TableDeclaration* table_;
};

// Compares cells by their rules, with scratch room kept between comparisons.
class Comparer {
 public:
  // Whether two cells of a column, of the folders whose lists are given, are the same to the
  // game. Cells with the same bytes always are.
  bool same(const ColumnRule& rule, std::string_view a, FolderLists& a_lists, std::string_view b,
            FolderLists& b_lists);

 private:
  std::string first_;
  std::string second_;
};

}  // namespace compiled
