// The four formula stores: each reads one compiled formula file (postfix byte code), rebuilds
// every formula as infix text, lists them into the output directory and answers lookups by the
// formula's byte offset in the file.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/registry.h"

enum class FormulaStore { itemscode, misscode, skillscode, skilldesccode };

// Runs the store's own dependencies, then loads, rebuilds and lists its file; 1 on success.
int load_formula_store(FormulaStore store, const RunDirs& dirs);

// Whether the store holds the formulas of its file (a load that read none leaves it empty).
bool formula_store_loaded(FormulaStore store);

// The formula text that starts at this byte offset, or nothing.
std::optional<std::string_view> formula_text_at(FormulaStore store, uint32_t offset);

// Empties all four stores (for tests that load several files in one process).
void reset_formula_stores();
