// arena: the scoring rules of arena play, one record per rule set. The "Arena" name column is
// not compiled; it keeps the template's name or gets the generated key "ae" + record index.
#include "base/registry.h"
#include "engine/module_kit.h"
#include "lookups/declaration.h"

namespace {

const Layout& layout() {
  static const Layout columns = {
      {"Suicide", 0, FT_INT32, 4},       {"PlayerKill", 4, FT_INT32, 4},  {"PlayerKillPercent", 8, FT_INT32, 4},
      {"MonsterKill", 12, FT_INT32, 4},  {"PlayerDeath", 16, FT_INT32, 4}, {"PlayerDeathPercent", 20, FT_INT32, 4},
      {"MonsterDeath", 24, FT_INT32, 4},
  };
  return columns;
}

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "arena",
      .table = "arena",
      .record_size = 28,
      .layout = &layout(),
      .accepted_columns = {"Arena"},
  };
  return declared;
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: {
      TableCallbacks callbacks;
      callbacks.fill_unlisted_column = record_index_key("Arena", "ae", KeySource::template_first);
      return convert_declared(dirs, declaration(), std::move(callbacks));
    }
    default: return 1;
  }
}

}  // namespace

DECLARE_TABLE(arena, declaration);
REGISTER_MODULE(arena, handle);
