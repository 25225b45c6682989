#include "tables/monster_stats.h"

#include "lookups/code_list.h"

namespace {

// A monmode entry: the mode's name in bytes 0-31, its code in bytes 32-51.
constexpr size_t kModeCodeFrom = 32;
constexpr size_t kModeCodeWidth = 20;

}  // namespace

std::string_view monster_mode_code(uint32_t mode) {
  return code_list(List::monmode).part_at(mode, kModeCodeFrom, kModeCodeWidth).value_or("");
}
