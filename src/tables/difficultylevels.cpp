// difficultylevels: the rules that change with the difficulty (penalties, divisors, gamble odds),
// one record per difficulty. "Name" keeps the template's name or gets "dl" + record index. The
// cube's text-only tables cubemod and cubetype are copied along with it.
#include "base/registry.h"
#include "engine/module_kit.h"
#include "lookups/declaration.h"

namespace {

// The 22 four-byte columns lie back to back from offset 0, so the last one, at 84, ends at 88, the
// record size given in the declaration; adding or moving a column means changing both together.
// ResistPenalty alone is read as signed.
const Layout& layout() {
  static const Layout columns = {
      {"ResistPenalty", 0, FT_INT32, 4},
      {"DeathExpPenalty", 4, FT_UINT32, 4},
      {"UberCodeOddsNormal", 8, FT_UINT32, 4},
      {"UberCodeOddsGood", 12, FT_UINT32, 4},
      {"MonsterSkillBonus", 16, FT_UINT32, 4},
      {"MonsterFreezeDivisor", 20, FT_UINT32, 4},
      {"MonsterColdDivisor", 24, FT_UINT32, 4},
      {"AiCurseDivisor", 28, FT_UINT32, 4},
      {"UltraCodeOddsNormal", 32, FT_UINT32, 4},
      {"UltraCodeOddsGood", 36, FT_UINT32, 4},
      {"LifeStealDivisor", 40, FT_UINT32, 4},
      {"ManaStealDivisor", 44, FT_UINT32, 4},
      {"UniqueDamageBonus", 48, FT_UINT32, 4},
      {"ChampionDamageBonus", 52, FT_UINT32, 4},
      {"HireableBossDamagePercent", 56, FT_UINT32, 4},
      {"MonsterCEDamagePercent", 60, FT_UINT32, 4},
      {"StaticFieldMin", 64, FT_UINT32, 4},
      {"GambleRare", 68, FT_UINT32, 4},
      {"GambleSet", 72, FT_UINT32, 4},
      {"GambleUnique", 76, FT_UINT32, 4},
      {"GambleUber", 80, FT_UINT32, 4},
      {"GambleUltra", 84, FT_UINT32, 4},
  };
  return columns;
}

// Built on the first call and kept for the run, with a pointer to the equally long-lived static in
// layout(). "Name" has no place in the record, so it is listed as accepted and filled by the
// callback set in handle.
const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "difficultylevels",
      .table = "DifficultyLevels",
      .record_size = 88,
      .layout = &layout(),
      .accepted_columns = {"Name"},
  };
  return declared;
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: {
      // The copies come before the conversion: a 0 from cubemod skips cubetype too, and a 0 from
      // either ends the phase with 0 before the table is converted.
      if (copy_text_table(dirs, "cubemod") == 0 || copy_text_table(dirs, "cubetype") == 0) return 0;
      TableCallbacks callbacks;
      callbacks.fill_unlisted_column = record_index_key("Name", "dl", KeySource::template_first);
      return convert_declared(dirs, declaration(), std::move(callbacks));
    }
    // Other phases have no work here and return 1, since 0 is what a failed copy reports.
    default: return 1;
  }
}

}  // namespace

DECLARE_TABLE(difficultylevels, declaration);
REGISTER_MODULE(difficultylevels, handle);
