// Pieces the skill tables (skills, skilldesc, missiles, states) share: numbered column
// families, the key column every one of them provides, and the columns whose stored numbers
// are turned back into text (code-list entries, string keys, formulas, keywords).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/module_kit.h"
#include "engine/table.h"
#include "formula/formula_store.h"
#include "lookups/code_list.h"

// Adds plain columns in the order given.
void add_columns(Layout& layout, std::initializer_list<Column> columns);

// The header names prefix + n + suffix for n from first to last, in order.
std::vector<std::string> numbered(std::string_view prefix, int first, int last, std::string_view suffix = "");

// Adds the columns prefix + n + suffix (n from first to last), the first at offset and each
// next one step bytes further.
void add_numbered(Layout& layout, std::string_view prefix, int first, int last, uint32_t offset, uint32_t step,
                  FieldType type, int32_t width, std::string_view suffix = "");

// fill_unlisted_column of a provider: the key column gets prefix + record index; in phase 1
// (collect given) the key also becomes the list's next entry. The end-of-line column, when the
// table has one, gets "0". Every other column keeps the template's cell.
FillUnlisted provider_key_column(std::string_view key_header, std::string_view prefix, CodeList* collect,
                                 std::string_view eol_header = {});

// The columns of a table whose stored number is shown as text. Each column is named by its
// header text; its field (offset and size) is taken from the table's layout.
class LookupColumns {
 public:
  explicit LookupColumns(const Layout& layout) : layout_(&layout) {}

  using Names = std::vector<std::string>;
  // The entry of a provider's code list; an index the list does not hold gives an empty cell.
  LookupColumns& codes(List list, const Names& headers);
  // Bytes [from, from + width) of the entry (the code part of a mode entry).
  LookupColumns& code_parts(List list, size_t from, size_t width, const Names& headers);
  // The formula that starts at the stored byte offset; 0xFFFFFFFF and an offset at which no
  // formula starts give an empty cell.
  LookupColumns& formulas(FormulaStore store, const Names& headers);
  // The key of the stored string index (never "dummy" or "x"); 0xFFFF and above give none.
  LookupColumns& string_keys(const Names& headers);
  // The word for the stored value (words[value]); any other value gives an empty cell.
  LookupColumns& keyword(std::string_view header, std::vector<std::string_view> words);
  // The byte 0xFF is shown as "-1"; other values keep the default formatting.
  LookupColumns& minus_one_byte(std::string_view header);

  // override_column: true when the header is one of these columns and the cell was made.
  bool resolve(const Record& record, std::string_view header, std::string& cell) const;

  // Headers given to this table that the layout has no column for (a table fault).
  const std::vector<std::string>& missing() const { return missing_; }
  size_t size() const { return columns_.size(); }
  size_t formula_count() const;

 private:
  enum class Kind { code, code_part, formula, string_key, keyword, minus_one_byte };
  struct Lookup {
    explicit Lookup(Kind made_as) : kind(made_as) {}
    Kind kind;
    uint32_t offset = 0;       // taken from the layout
    FieldType type = FT_UINT32;
    List list = List::armor;
    size_t part_from = 0;
    size_t part_width = 0;
    FormulaStore store = FormulaStore::itemscode;
    std::vector<std::string_view> words;
  };
  void add(std::string_view header, Lookup lookup);

  const Layout* layout_;
  std::map<std::string, Lookup, std::less<>> columns_;
  std::vector<std::string> missing_;
};
