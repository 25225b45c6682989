#include "lookups/strings.h"

// Placeholder until the string tables are built: nothing loads, nothing resolves.
int load_string_tables(const RunDirs&) { return 0; }
std::optional<std::string_view> string_key_at(uint32_t, std::optional<std::string_view>) { return std::nullopt; }
std::optional<std::string_view> string_key_at_filtered(uint32_t) { return std::nullopt; }
