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
#include "lookups/lookup_columns.h"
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

