// The string tables: the keys of the game's three string key files (string, patchstring,
// expansionstring), by line, so that a compiled 16-bit string index turns back into its key.
// They are loaded by the "string" module's phase 1; modules that resolve string indexes run it
// with run_dependency("string") in their phase 2.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/registry.h"

// Loads the three key files from the template directory and copies them to the output
// directory; 1 when all three were read.
int load_string_tables(const RunDirs& dirs);

// Reads the three tables from the texts of the key files (string, patchstring, expansionstring)
// as load_string_tables reads them from the files, without reading, copying or logging anything.
void load_string_keys(std::string_view string, std::string_view patchstring, std::string_view expansionstring);

// The key for a string index, or nothing; an excluded key (for example "dummy") gives nothing.
std::optional<std::string_view> string_key_at(uint32_t index, std::optional<std::string_view> excluded = std::nullopt);

// As string_key_at, but never gives the keys "dummy" and "x", and prints nothing.
std::optional<std::string_view> string_key_at_filtered(uint32_t index);

// Forgets the loaded keys (for tests that run several conversions in one process), and a load
// given out ahead.
void reset_string_tables();

// While the run has workers (release::ahead_runner), gives the load of the three key files out
// ahead, into tables of its own: the "string" module's phase 1 then takes them (and the lines
// and copies of that load) at its place in the run. For a run of every module, whose walk comes
// to that phase.
void load_string_tables_ahead(const RunDirs& dirs);
// Forgets a load given out ahead and not taken (a job not started then does nothing).
void forget_string_tables_ahead();
