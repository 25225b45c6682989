// Small pieces that many table modules share: generated keys, columns answered with a fixed
// text, and the copy of a text-only table into the output directory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "driver/registry.h"
#include "engine/table.h"

// A generated key: a short prefix and a number, "%s%u".
std::string generated_key(std::string_view prefix, uint32_t number);

using FillUnlisted = decltype(TableCallbacks::fill_unlisted_column);

enum class KeySource {
  template_first,  // the template's cell when it is not empty, else the generated key
  always,          // the generated key, whatever the template holds
};

// fill_unlisted_column for one text column that the records lack: prefix + record index.
FillUnlisted record_index_key(std::string_view header, std::string_view prefix, KeySource source);

// Copies a text-only table (name.txt) from the template directory to the output directory,
// byte for byte, replacing an existing file. A failed copy is only a warning.
void copy_text_table(const RunDirs& dirs, std::string_view name);
