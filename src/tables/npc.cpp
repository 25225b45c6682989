// npc: the price rules of the vendors, one record per vendor. "npc" is the vendor's monster
// class (the monster key list); the multipliers and quest values are plain numbers. Note that
// the sell multiplier is stored before the buy multiplier.
#include "base/registry.h"
#include "engine/conversion.h"
#include "lookups/declaration.h"
#include "tables/monster_support.h"

namespace {

constexpr int32_t kRecordSize = 76;

const Layout& layout() {
  static const Layout columns = [] {
    Layout made = {
        {"npc", 0, FT_UINT32, 4}, {"buy mult", 8, FT_UINT32, 4}, {"sell mult", 4, FT_UINT32, 4},
        {"rep mult", 12, FT_UINT32, 4},
    };
    uint32_t offset = 16;
    for (const std::string_view family : {"questflag", "questsellmult", "questbuymult", "questrepmult"}) {
      for (const std::string_view quest : {" A", " B", " C"}) {
        made.add(std::string(family) + std::string(quest), offset, FT_UINT32, 4);
        offset += 4;
      }
    }
    for (const std::string_view difficulty : {"", " (N)", " (H)"}) {
      made.add("max buy" + std::string(difficulty), offset, FT_UINT32, 4);
      offset += 4;
    }
    return made;
  }();
  return columns;
}

const LookupColumns kLookups = LookupColumns(layout()).codes(List::monstats, {"npc"});

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "npc",
      .table = "npc",
      .record_size = kRecordSize,
      .layout = &layout(),
      .lookups = &kLookups,
  };
  return declared;
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 2:
      run_dependency("monstats");
      return 1;
    case 5: {
      const TableDeclaration& table = declaration();
      TableCallbacks callbacks;
      callbacks.override_column = resolved_by(*table.lookups);
      return convert_declared(dirs, table, std::move(callbacks));
    }
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(npc, handle);
DECLARE_TABLE(npc, declaration);
