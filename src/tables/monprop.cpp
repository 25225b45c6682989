// monprop: the property sets monsters carry, one record per set. Each difficulty has six
// property slots (prop, par, min, max; the Nightmare and Hell slots are the columns marked
// " (N)" and " (H)") and six chance bytes. The set's key is "mp" + its Id; the keys form the
// monprop list that monstats refers to. prop fields are indexes into the properties list.
#include <array>

#include "base/registry.h"
#include "engine/conversion.h"
#include "engine/module_kit.h"
#include "lookups/declaration.h"
#include "tables/monster_support.h"

namespace {

constexpr int32_t kRecordSize = 312;
constexpr uint32_t kSlots = 6;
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
      for (uint32_t n = 1; n <= kSlots; ++n) {
        const uint32_t slot = difficulty.slots + kSlotSize * (n - 1);
        made.add(numbered_header("prop", n, difficulty.suffix), slot, FT_INT32, 4);
        made.add(numbered_header("par", n, difficulty.suffix), slot + 4, FT_INT32, 4);
        made.add(numbered_header("min", n, difficulty.suffix), slot + 8, FT_INT32, 4);
        made.add(numbered_header("max", n, difficulty.suffix), slot + 12, FT_INT32, 4);
      }
    }
    for (const Difficulty& difficulty : kDifficulties) {
      add_numbered(made, "chance", 1, kSlots, difficulty.chances, 1, FT_UINT8, 1, difficulty.suffix);
    }
    return made;
  }();
  return columns;
}

constexpr std::string_view kKeyPrefix = "mp";

std::string set_key(const Record& record) { return generated_key(kKeyPrefix, record.u32(0)); }

// The prop columns of every difficulty are indexes into the properties list.
const LookupColumns kLookups = [] {
  LookupColumns made(layout());
  for (const Difficulty& difficulty : kDifficulties) {
    made.codes(List::properties, numbered("prop", 1, kSlots, difficulty.suffix));
  }
  return made;
}();

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "monprop",
      .table = "monprop",
      .record_size = kRecordSize,
      .layout = &layout(),
      .lookups = &kLookups,
      .accepted_columns = {"*eol"},
      .provides = {{List::monprop, "Id", ListCodes::generated, true, kKeyPrefix}},
  };
  return declared;
}

// Phase 1: the set key, also collected into the monprop list.
bool collect_key(const Record& record, std::string& cell) {
  cell = set_key(record);
  code_list(List::monprop).append(cell);
  return true;
}

CellHandler resolve(std::string_view header) {
  if (header == "Id") {
    return cell_of([](const Record& record, std::string& cell) {
      cell = set_key(record);
      return true;
    });
  }
  return declaration().lookups->handler(header);
}

int handle(const RunDirs& dirs, int phase) {
  // Phase 1 collects the list: its callbacks start the list again.
  const TableDeclaration& table = declaration();
  TableCallbacks callbacks = phase == 1 ? PROVIDER_CALLBACKS(List::monprop) : TableCallbacks{};
  switch (phase) {
    case 1:
      callbacks.override_column = one_column(table.provides[0].column, collect_key);
      return convert_declared(dirs, table, std::move(callbacks));
    case 2:
      run_dependency("properties");
      return 1;
    case 5:
      callbacks.override_column = resolve;
      callbacks.fill_unlisted_column = end_of_line_writer("*eol");
      return convert_declared(dirs, table, std::move(callbacks));
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(monprop, handle);
DECLARE_TABLE(monprop, declaration);
