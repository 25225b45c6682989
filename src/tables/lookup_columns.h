// Index columns: numbers in a record that stand for text kept elsewhere (an entry of another
// table's code list, a string key, a formula, a keyword) and are written back as that text in
// the phase that resolves references. A module states its index columns as a table, either
// with their fields (header, offset, type) or by header alone with the fields taken from its
// layout; handler() gives override_column the handler of each listed column.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/table.h"
#include "engine/text_map.h"
#include "formula/formula_store.h"
#include "lookups/code_list.h"

enum class LookupKind {
  code,                 // the entry of a provider's code list
  code_part,            // bytes [part_from, part_from + part_width) of that entry
  formula,              // the formula that starts at that byte offset of a formula store
  string_key,           // the string key at that index, "dummy" counting as none
  string_key_filtered,  // the string key at that index, never "dummy" or "x"
  keyword,              // words[value]
  minus_one_byte,       // the byte 0xFF shown as "-1"; other values keep the default formatting
  treasure_class,       // the treasure-class rule: the number less the tc offset into the treasureclassex list
  item_code,            // the item index over the weapons, armor and misc lists
  string_key_any,       // the string key at that index, "dummy" included
  // Columns whose cells the module's own callbacks write; the declaration says what they refer to.
  cube_input,       // a cube recipe input in the recipe notation
  cube_output,      // a cube recipe output in the recipe notation
  group_parameter,  // a property group's parameter: its number, shown when the group's property resolves
  skill_parameter,  // a property group's parameter: the skill it names, else its number
  skill_mode,       // a monseq key, or a monster mode's code
  monster_place,    // a monplace, monstats or superuniques key, by the record's kind
  item_name,        // a string key, else the item's code
  joined_codes,     // entries of a provider's code list, trailing spaces dropped, joined by commas
  number,           // the field's number, with the texts also_written for some values
  generated_key,    // key_prefix and the field's number
  string_key_or_generated,  // a string key, else key_prefix and the field's number
};

// Whether the module's own callbacks write the column's cells (LookupColumns::handler leaves them).
inline bool written_by_module(LookupKind kind) { return kind >= LookupKind::cube_input; }

// One index column: its header, the unsigned field that holds the number and where it points.
struct LookupColumn {
  std::string header;
  uint32_t offset = 0;
  FieldType type = FT_UINT32;  // the field's size: 8, 16 or 32 bits, read unsigned
  LookupKind kind = LookupKind::code;
  List list = List::armor;
  FormulaStore store = FormulaStore::itemscode;
  size_t part_from = 0;
  size_t part_width = 0;
  std::vector<std::string_view> words;
  std::string_view key_prefix;                // generated_key, string_key_or_generated
  std::vector<std::string_view> also_written;  // texts the module writes besides, for particular values
};

LookupColumn list_column(std::string_view header, uint32_t offset, FieldType type, List list);
LookupColumn string_key_column(std::string_view header, uint32_t offset, FieldType type);
LookupColumn formula_column(std::string_view header, uint32_t offset, FormulaStore store);

class LookupColumns {
 public:
  using Names = std::vector<std::string>;

  LookupColumns() = default;
  // Columns with their fields stated.
  LookupColumns(std::initializer_list<LookupColumn> columns);
  // Columns named by header, their fields taken from the layout (which must outlive the
  // building calls below).
  explicit LookupColumns(const Layout& layout) : layout_(&layout) {}

  LookupColumns& codes(List list, const Names& headers);
  LookupColumns& code_parts(List list, size_t from, size_t width, const Names& headers);
  LookupColumns& formulas(FormulaStore store, const Names& headers);
  LookupColumns& filtered_string_keys(const Names& headers);
  // String-key columns of another string kind (string_key, string_key_any).
  LookupColumns& string_keys(LookupKind kind, const Names& headers);
  LookupColumns& keyword(std::string_view header, std::vector<std::string_view> words);
  LookupColumns& minus_one_byte(std::string_view header);
  LookupColumns& treasure_classes(const Names& headers);
  LookupColumns& item_codes(const Names& headers);
  // Columns whose cells the module's callbacks write, with what they refer to (list: the
  // provider of a code kind); a column without a field is declared too.
  LookupColumns& by_module(LookupKind kind, const Names& headers, List list = List::armor);
  LookupColumns& by_module(LookupKind kind, std::initializer_list<std::string_view> headers, List list = List::armor);
  // Columns of generated keys written by the module: prefix and the field's number (kind
  // generated_key or string_key_or_generated).
  LookupColumns& generated_keys(LookupKind kind, std::string_view prefix, const Names& headers);
  // Texts the module writes in a declared column besides what its kind gives (a marker row, a
  // value shown otherwise): the column must be declared first.
  LookupColumns& also_written(std::string_view header, std::vector<std::string_view> texts);

  const LookupColumn* find(std::string_view header) const;
  // Every column, in no particular order.
  const TextMap<LookupColumn>& columns() const { return columns_; }
  // The override of one column: for a listed header a handler that writes the resolved text;
  // for any other header, none.
  CellHandler handler(std::string_view header) const;

  // Headers given by name that the layout has no column for (a table fault).
  const std::vector<std::string>& missing() const { return missing_; }
  size_t size() const { return columns_.size(); }
  size_t formula_count() const;

 private:
  void add(std::string_view header, LookupColumn column);

  const Layout* layout_ = nullptr;
  TextMap<LookupColumn> columns_;
  std::vector<std::string> missing_;
};

// override_column answered by a table's index columns (which live as long as the program).
OverrideHook resolved_by(const LookupColumns& columns);
// override_column answered by a table's index columns first, then by the module's own hook:
// on a column of both, the hook makes the cells the index column leaves.
OverrideHook resolved_by(const LookupColumns& columns, OverrideHook then);

// The code lists a column's cells are resolved through (none for string keys, formulas, keywords).
std::vector<List> lists_read(const LookupColumn& column);
// Whether a column's cells are resolved through the string tables.
bool reads_string_keys(LookupKind kind);

// The text an index column's number stands for, or nothing.
std::optional<std::string_view> lookup_text(const Record& record, const LookupColumn& column);

// Makes a provider's list for a table of this many records (once per run). False when the
// memory could not be had; the list then stays absent and collects nothing.
bool allocate_code_list(List provider, uint32_t records);
