/*
 * Turns the numbers stored in index columns back into the text they stand for. A table first
 * builds a LookupColumns, either from complete columns or through the chained building calls,
 * which all pass through add() to take offset and type from the layout. After that, handler()
 * gives out a cell writer for a header, and lookup_text() does the actual translation by the
 * column's kind, except that plain codes take a shorter path through code_at(). The handlers keep
 * pointers into the LookupColumns object, so it must be finished before they are made and must
 * outlive them.
 */
#include "tables/lookup_columns.h"

#include <exception>

#include "engine/module_kit.h"
#include "lookups/strings.h"

LookupColumn list_column(std::string_view header, uint32_t offset, FieldType type, List list) {
  LookupColumn column;
  column.header = header;
  column.offset = offset;
  column.type = type;
  column.kind = LookupKind::code;
  column.list = list;
  return column;
}

LookupColumn string_key_column(std::string_view header, uint32_t offset, FieldType type) {
  // List::armor only fills the field here: neither lookup_text() nor lists_read() looks at the
  // list of a string-key column.
  LookupColumn column = list_column(header, offset, type, List::armor);
  column.kind = LookupKind::string_key;
  return column;
}

LookupColumn formula_column(std::string_view header, uint32_t offset, FormulaStore store) {
  // The field is fixed at 32 bits because the no-formula mark, 0xFFFFFFFF, is compared at full
  // width.
  LookupColumn column = list_column(header, offset, FT_UINT32, List::armor);
  column.kind = LookupKind::formula;
  column.store = store;
  return column;
}

LookupColumns::LookupColumns(std::initializer_list<LookupColumn> columns) {
  // When a header is listed twice, the later entry replaces the earlier one.
  for (const LookupColumn& column : columns) columns_.insert_or_assign(column.header, column);
}

void LookupColumns::add(std::string_view header, LookupColumn column) {
  // The layout is searched by the normalized name, while columns_ is keyed by the header exactly
  // as given, so find() needs that same spelling.
  const ColumnDescriptor* field = layout_ == nullptr ? nullptr : layout_->find(normalize_column_name(header));
  column.header = header;
  if (field != nullptr) {
    // The layout's field replaces the offset 0 and 32-bit type that the building calls pass in as
    // placeholders.
    column.offset = field->offset;
    column.type = field->type;
  } else if (!written_by_module(column.kind)) {
    // Without a field there is no number to read, so the column is left out and its header
    // recorded in missing_. Kinds written by the module pass this test, since handler() never
    // reads their field.
    missing_.emplace_back(header);
    return;
  }
  columns_.insert_or_assign(std::string(header), std::move(column));
}

LookupColumns& LookupColumns::codes(List list, const Names& headers) {
  for (const std::string& header : headers) add(header, list_column(header, 0, FT_UINT32, list));
  return *this;
}

LookupColumns& LookupColumns::code_parts(List list, size_t from, size_t width, const Names& headers) {
  for (const std::string& header : headers) {
    LookupColumn column = list_column(header, 0, FT_UINT32, list);
    column.kind = LookupKind::code_part;
    // The part is counted in bytes from the start of the entry: from 4 with width 3 covers bytes 4
    // to 6.
    column.part_from = from;
    column.part_width = width;
    add(header, std::move(column));
  }
  return *this;
}

LookupColumns& LookupColumns::formulas(FormulaStore store, const Names& headers) {
  for (const std::string& header : headers) add(header, formula_column(header, 0, store));
  return *this;
}

LookupColumns& LookupColumns::filtered_string_keys(const Names& headers) {
  for (const std::string& header : headers) {
    LookupColumn column = string_key_column(header, 0, FT_UINT32);
    column.kind = LookupKind::string_key_filtered;
    add(header, std::move(column));
  }
  return *this;
}

LookupColumns& LookupColumns::string_keys(LookupKind kind, const Names& headers) {
  for (const std::string& header : headers) {
    LookupColumn column = string_key_column(header, 0, FT_UINT32);
    column.kind = kind;
    add(header, std::move(column));
  }
  return *this;
}

LookupColumns& LookupColumns::keyword(std::string_view header, std::vector<std::string_view> words) {
  LookupColumn column = list_column(header, 0, FT_UINT32, List::armor);
  column.kind = LookupKind::keyword;
  // The words are views, so the text behind them must live as long as this object. Their order
  // matters, because the stored number is the position in the list.
  column.words = std::move(words);
  add(header, std::move(column));
  return *this;
}

LookupColumns& LookupColumns::minus_one_byte(std::string_view header) {
  LookupColumn column = list_column(header, 0, FT_UINT32, List::armor);
  column.kind = LookupKind::minus_one_byte;
  add(header, std::move(column));
  return *this;
}

LookupColumns& LookupColumns::treasure_classes(const Names& headers) {
  for (const std::string& header : headers) {
    LookupColumn column = list_column(header, 0, FT_UINT32, List::treasureclassex);
    column.kind = LookupKind::treasure_class;
    add(header, std::move(column));
  }
  return *this;
}

LookupColumns& LookupColumns::item_codes(const Names& headers) {
  for (const std::string& header : headers) {
    // The list named here is not consulted for this kind; lists_read() reports weapons, armor and
    // misc whatever it says.
    LookupColumn column = list_column(header, 0, FT_UINT32, List::weapons);
    column.kind = LookupKind::item_code;
    add(header, std::move(column));
  }
  return *this;
}

LookupColumns& LookupColumns::by_module(LookupKind kind, const Names& headers, List list) {
  for (const std::string& header : headers) {
    LookupColumn column = list_column(header, 0, FT_UINT32, list);
    column.kind = kind;
    add(header, std::move(column));
  }
  return *this;
}

LookupColumns& LookupColumns::by_module(LookupKind kind, std::initializer_list<std::string_view> headers, List list) {
  // Copies the views into owned strings so that the other overload can do the work.
  Names names;
  for (const std::string_view header : headers) names.emplace_back(header);
  return by_module(kind, names, list);
}

LookupColumns& LookupColumns::generated_keys(LookupKind kind, std::string_view prefix, const Names& headers) {
  for (const std::string& header : headers) {
    LookupColumn column = list_column(header, 0, FT_UINT32, List::armor);
    column.kind = kind;
    // Only a view of the prefix is kept, so the caller's text must outlive the column.
    column.key_prefix = prefix;
    add(header, std::move(column));
  }
  return *this;
}

LookupColumns& LookupColumns::also_written(std::string_view header, std::vector<std::string_view> texts) {
  const auto found = columns_.find(header);
  if (found == columns_.end()) {
    // Texts for an undeclared column are dropped and the header is recorded in missing_, as in
    // add().
    missing_.emplace_back(header);
    return *this;
  }
  // Appends, so repeated calls for one header add up.
  found->second.also_written.insert(found->second.also_written.end(), texts.begin(), texts.end());
  return *this;
}

size_t LookupColumns::formula_count() const {
  size_t count = 0;
  for (const auto& [header, column] : columns_) count += column.kind == LookupKind::formula ? 1 : 0;
  return count;
}

const LookupColumn* LookupColumns::find(std::string_view header) const {
  const auto found = columns_.find(header);
  // The pointer leads into columns_ and is only good while this object holds the entry.
  return found == columns_.end() ? nullptr : &found->second;
}

namespace {

// Signed field types are read unsigned as well: a stored byte 0xFF gives 255, not -1, which the
// comparisons in lookup_text() count on.
uint32_t stored_value(const Record& record, uint32_t offset, FieldType type) {
  switch (type) {
    case FT_INT8:
    case FT_UINT8: return record.u8(offset);
    case FT_INT16:
    case FT_UINT16: return record.u16(offset);
    default: return record.u32(offset);
  }
}

constexpr uint32_t kNoFormula = 0xFFFFFFFF;
constexpr uint32_t kNoString = 0xFFFF;

}  // namespace

// Must agree with what lookup_text() and the modules' own callbacks consult; a new kind that reads
// a code list needs a case here, or it is reported as reading none.
std::vector<List> lists_read(const LookupColumn& column) {
  switch (column.kind) {
    case LookupKind::code:
    case LookupKind::code_part:
    case LookupKind::group_parameter:
    case LookupKind::skill_parameter:
    case LookupKind::joined_codes: return {column.list};
    case LookupKind::treasure_class: return {List::treasureclassex};
    case LookupKind::item_code: return {List::weapons, List::armor, List::misc};
    case LookupKind::cube_input:
    case LookupKind::cube_output:
      return {List::weapons, List::armor, List::misc, List::itemtypes, List::uniqueitems, List::setitems};
    case LookupKind::skill_mode: return {List::monseq, List::monmode};
    case LookupKind::monster_place: return {List::monplace, List::monstats, List::superuniques};
    default: return {};
  }
}

// Includes item_name and string_key_or_generated, whose cells are written by the module but still
// come from string keys.
bool reads_string_keys(LookupKind kind) {
  return kind == LookupKind::string_key || kind == LookupKind::string_key_filtered ||
         kind == LookupKind::string_key_any || kind == LookupKind::item_name ||
         kind == LookupKind::string_key_or_generated;
}

// The result is a view and owns nothing. Kinds written by the module fall through to the end and
// give no text.
std::optional<std::string_view> lookup_text(const Record& record, const LookupColumn& column) {
  const uint32_t value = stored_value(record, column.offset, column.type);
  switch (column.kind) {
    case LookupKind::code: return code_list(column.list).at(value);
    case LookupKind::code_part: return code_list(column.list).part_at(value, column.part_from, column.part_width);
    case LookupKind::formula:
      if (value == kNoFormula) return std::nullopt;
      return formula_text_at(column.store, value);
    case LookupKind::string_key: return string_key_at(value, "dummy");
    case LookupKind::string_key_filtered:
      // Using >= also rejects larger numbers from a 32-bit field, such as 0xFFFFFFFF, and not just
      // the 16-bit mark itself.
      if (value >= kNoString) return std::nullopt;
      return string_key_at_filtered(value);
    case LookupKind::keyword:
      // With three words, the numbers 0 to 2 give a word, and 3 or more gives nothing.
      if (value < column.words.size()) return column.words[value];
      return std::nullopt;
    case LookupKind::minus_one_byte:
      if (value == 0xFF) return "-1";
      return std::nullopt;
    case LookupKind::treasure_class: return treasure_class_name(value);
    case LookupKind::item_code: return item_code_at(value);
    case LookupKind::string_key_any: return string_key_at(value);
    default: break;
  }
  return std::nullopt;
}

namespace {

// The cell becomes text (cleared and appended: cheaper than an assignment for cells this short).
void set_cell(std::string& cell, const std::optional<std::string_view>& text) {
  // Clearing comes first so that a number without text leaves an empty cell, not the previous
  // content.
  cell.clear();
  if (text) cell.append(text->data(), text->size());
}

bool resolve_cell(const Record& record, const LookupColumn& column, std::string& cell) {
  // The text is looked up before the cell is touched, so returning false leaves the cell as it
  // was.
  const std::optional<std::string_view> text = lookup_text(record, column);
  // A byte that is not 0xFF keeps the column's default formatting.
  if (column.kind == LookupKind::minus_one_byte && !text) return false;
  set_cell(cell, text);
  return true;
}

// The lookup of a code column whose field read reads (source: the code list); no entry gives
// an empty cell.
template <auto read>
std::string_view code_at(const void* source, uint32_t offset, const Record& record) {
  // The member function to read with is a template argument, so the field width is settled when
  // the handler is chosen and not tested again for each cell.
  return static_cast<const CodeList*>(source)->at((record.*read)(offset)).value_or(std::string_view());
}

}  // namespace

CellHandler LookupColumns::handler(std::string_view header) const {
  const LookupColumn* column = find(header);
  // An empty handler means that this table has no answer for the column, which leaves it to the
  // next hook or the engine.
  if (column == nullptr || written_by_module(column->kind)) return {};
  if (column->kind == LookupKind::code) {
    // The most common kind, with its list found once and the field read by its width.
    LookedUpCell cell;
    cell.source = &code_list(column->list);
    cell.offset = column->offset;
    switch (column->type) {
      case FT_INT8:
      case FT_UINT8: cell.lookup = code_at<&Record::u8>; break;
      case FT_INT16:
      case FT_UINT16: cell.lookup = code_at<&Record::u16>; break;
      default: cell.lookup = code_at<&Record::u32>; break;
    }
    return cell;
  }
  if (column->kind != LookupKind::minus_one_byte) {
    // Every other kind but the one that leaves some cells to the engine: always a cell.
    LookedUpCell cell;
    // The column itself is the source here. The offset argument goes unused, because lookup_text()
    // takes the offset from the column.
    cell.source = column;
    cell.lookup = [](const void* source, uint32_t, const Record& record) {
      return lookup_text(record, *static_cast<const LookupColumn*>(source)).value_or(std::string_view());
    };
    return cell;
  }
  // This form can decline a cell: for a minus_one_byte column, 255 writes "-1" and returns true,
  // while 5 returns false.
  return [column](const Record& record, uint32_t, std::string_view, std::string& cell) {
    return resolve_cell(record, *column, cell);
  };
}

OverrideHook resolved_by(const LookupColumns& columns) {
  // Captures by reference, so passing a temporary LookupColumns would leave the hook dangling.
  return [&columns](std::string_view header) { return columns.handler(header); };
}

OverrideHook resolved_by(const LookupColumns& columns, OverrideHook then) {
  return [&columns, then = std::move(then)](std::string_view header) {
    // The order decides who wins: the index column is asked before the module's hook. The hook is
    // moved into the closure, so only columns has to outlive it.
    return first_answer({columns.handler(header), then.handler(header)});
  };
}

bool allocate_code_list(List provider, uint32_t records) {
  try {
    // Standard exceptions, such as a failed allocation, become a false result, so the caller has
    // to check it.
    code_list(provider).allocate(records);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}
