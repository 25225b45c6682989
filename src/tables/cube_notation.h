// The cube recipe notation: how one 8-byte input record or one 20-byte output record of a
// cubemain recipe is written as a cell. A cell is an item code, item-type code or keyword,
// either plain or followed by comma-separated modifiers and then enclosed in double quotes
// ("hax,eth,qty=2"). Codes come from the item index, the itemtypes list and, for specific
// unique or set items, the uniqueitems and setitems lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/table.h"

constexpr size_t kCubeInputSize = 8;
constexpr size_t kCubeOutputSize = 20;

// lvl, plvl and ilvl of the output record decoded last; run-wide, never reset, so a level
// column shows the levels of the last output decoded before it (zeros before the first).
struct CubeOutputLevels {
  uint8_t lvl = 0;
  uint8_t plvl = 0;
  uint8_t ilvl = 0;
};
CubeOutputLevels& cube_output_levels();

// The cell of the input record at offset.
std::string cube_input_cell(const Record& record, size_t offset);

// The cell of the output record at offset; stores the record's levels first. The main output
// (the column "output") that comes out empty or as two double quotes is written "void".
std::string cube_output_cell(const Record& record, size_t offset, bool main_output);
