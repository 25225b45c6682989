// monprop: the property sets monsters carry, one record per set. Each difficulty has six
// property slots (prop, par, min, max; the Nightmare and Hell slots are the columns marked
// " (N)" and " (H)") and six chance bytes. The set's key is "mp" + its Id; the keys form the
// monprop list that monstats refers to. prop fields are indexes into the properties list.
#include <array>

#include "driver/registry.h"
#include "engine/global.h"
#include "engine/module_kit.h"
#include "tables/monster_support.h"

namespace {

constexpr int32_t kRecordSize = 312;
constexpr int kSlots = 6;
constexpr uint32_t kSlotSize = 16;

// The three difficulties: header suffix, first property slot, first chance byte.
struct Difficulty {
  std::string_view suffix;
  uint32_t slots;
  uint32_t chances;
};
constexpr std::array<Difficulty, 3> kDifficulties = {{{"", 4, 292}, {" (N)", 100, 298}, {" (H)", 196, 304}}};

const Layout& layout() {
  static const Layout columns = [] {
    Layout made;
    made.add("Id", 0, FT_UINT32, 4);
    for (const Difficulty& difficulty : kDifficulties) {
      for (int n = 1; n <= kSlots; ++n) {
        const uint32_t slot = difficulty.slots + kSlotSize * static_cast<uint32_t>(n - 1);
        const std::string number = std::to_string(n) + std::string(difficulty.suffix);
        made.add("prop" + number, slot, FT_INT32, 4);
        made.add("par" + number, slot + 4, FT_INT32, 4);
        made.add("min" + number, slot + 8, FT_INT32, 4);
        made.add("max" + number, slot + 12, FT_INT32, 4);
      }
    }
    for (const Difficulty& difficulty : kDifficulties) {
      for (int n = 1; n <= kSlots; ++n) {
        made.add("chance" + std::to_string(n) + std::string(difficulty.suffix),
                 difficulty.chances + static_cast<uint32_t>(n - 1), FT_UINT8, 1);
      }
    }
    return made;
  }();
  return columns;
}

std::string set_key(const Record& record) { return generated_key("mp", record.u32(0)); }

// The field of a property column ("prop" + slot number, optionally " (N)" or " (H)"), or 0.
uint32_t property_offset(std::string_view header) {
  if (header.size() < 5 || header.substr(0, 4) != "prop" || header[4] < '1' || header[4] > '0' + kSlots) return 0;
  const uint32_t slot = static_cast<uint32_t>(header[4] - '1');
  const std::string_view suffix = header.substr(5);
  for (const Difficulty& difficulty : kDifficulties) {
    if (suffix == difficulty.suffix) return difficulty.slots + kSlotSize * slot;
  }
  return 0;
}

// Phase 1: the set key, also collected into the monprop list.
bool collect_key(const Record& record, std::string_view header, std::string_view, std::string& cell) {
  if (header != "Id") return false;
  cell = set_key(record);
  code_list(List::monprop).append(cell);
  return true;
}

bool resolve(const Record& record, std::string_view header, std::string_view, std::string& cell) {
  if (header == "Id") {
    cell = set_key(record);
    return true;
  }
  const uint32_t offset = property_offset(header);
  if (offset == 0) return false;
  return list_cell(List::properties, record.u32(offset), cell);
}

bool fill_eol(const Record&, std::string_view header, uint32_t, std::string_view, std::string& cell) {
  return header == "*eol" && zero_cell(cell);
}

int handle(const RunDirs& dirs, int phase) {
  TableCallbacks callbacks;
  callbacks.accepted_columns = {"*eol"};
  switch (phase) {
    case 1:
      collect_into(List::monprop, callbacks);
      callbacks.override_column = collect_key;
      return convert_table(dirs, "monprop", kRecordSize, layout(), &callbacks);
    case 2:
      run_dependency("properties");
      return 1;
    case 5:
      callbacks.override_column = resolve;
      callbacks.fill_unlisted_column = fill_eol;
      return convert_table(dirs, "monprop", kRecordSize, layout(), &callbacks);
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(monprop, handle);
