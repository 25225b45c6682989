// monsounds: the sound sets of the monster classes, one record per set. Every sound field is
// an index into the sounds list; CvtMo/CvtTgt are monster modes and CvtSk skills. The compiled
// table keeps no set name, so every record gets the key "mo" + its position; the keys form the
// monsounds list that monstats and superuniques refer to.
#include "base/registry.h"
#include "engine/conversion.h"
#include "engine/module_kit.h"
#include "lookups/declaration.h"
#include "tables/monster_support.h"

namespace {

constexpr int32_t kRecordSize = 148;

// The attack and weapon sounds are 32-bit fields shown through their low 16 bits until the
// lookups resolve them.
const Layout& layout() {
  static const Layout columns = {
      {"Attack1", 4, FT_UINT16, 4},      {"Weapon1", 16, FT_UINT16, 4},      {"Att1Del", 8, FT_UINT32, 4},
      {"Att1Prb", 12, FT_UINT32, 4},     {"Wea1Del", 20, FT_UINT32, 4},      {"Wea1Vol", 24, FT_UINT32, 4},
      {"Attack2", 28, FT_UINT16, 4},     {"Weapon2", 40, FT_UINT16, 4},      {"Att2Del", 32, FT_UINT32, 4},
      {"Att2Prb", 36, FT_UINT32, 4},     {"Wea2Del", 44, FT_UINT32, 4},      {"Wea2Vol", 48, FT_UINT32, 4},
      {"HitSound", 52, FT_UINT32, 4},    {"HitDelay", 56, FT_UINT32, 4},     {"DeathSound", 60, FT_UINT32, 4},
      {"DeaDelay", 64, FT_UINT32, 4},    {"Skill1", 68, FT_UINT32, 4},       {"Skill2", 72, FT_UINT32, 4},
      {"Skill3", 76, FT_UINT32, 4},      {"Skill4", 80, FT_UINT32, 4},       {"Footstep", 84, FT_UINT32, 4},
      {"FootstepLayer", 88, FT_UINT32, 4}, {"FsCnt", 92, FT_UINT32, 4},      {"FsOff", 96, FT_UINT32, 4},
      {"FsPrb", 100, FT_UINT32, 4},      {"Neutral", 104, FT_UINT32, 4},     {"NeuTime", 108, FT_UINT32, 4},
      {"Init", 112, FT_UINT32, 4},       {"Taunt", 116, FT_UINT32, 4},       {"Flee", 120, FT_UINT32, 4},
      {"CvtMo1", 124, FT_UINT8, 1},      {"CvtTgt1", 125, FT_UINT8, 1},      {"CvtSk1", 128, FT_UINT32, 4},
      {"CvtMo2", 132, FT_UINT8, 1},      {"CvtTgt2", 133, FT_UINT8, 1},      {"CvtSk2", 136, FT_UINT32, 4},
      {"CvtMo3", 140, FT_UINT8, 1},      {"CvtTgt3", 141, FT_UINT8, 1},      {"CvtSk3", 144, FT_UINT32, 4},
  };
  return columns;
}

// The resolved columns read their whole 32-bit fields (the mode columns one byte each).
const LookupColumns kLookups = {
    list_column("Attack1", 4, FT_UINT32, List::sounds),     list_column("Weapon1", 16, FT_UINT32, List::sounds),
    list_column("Attack2", 28, FT_UINT32, List::sounds),    list_column("Weapon2", 40, FT_UINT32, List::sounds),
    list_column("HitSound", 52, FT_UINT32, List::sounds),   list_column("DeathSound", 60, FT_UINT32, List::sounds),
    list_column("Skill1", 68, FT_UINT32, List::sounds),     list_column("Skill2", 72, FT_UINT32, List::sounds),
    list_column("Skill3", 76, FT_UINT32, List::sounds),     list_column("Skill4", 80, FT_UINT32, List::sounds),
    list_column("Footstep", 84, FT_UINT32, List::sounds),   list_column("FootstepLayer", 88, FT_UINT32, List::sounds),
    list_column("Neutral", 104, FT_UINT32, List::sounds),   list_column("Init", 112, FT_UINT32, List::sounds),
    list_column("Taunt", 116, FT_UINT32, List::sounds),     list_column("Flee", 120, FT_UINT32, List::sounds),
    monster_mode_column("CvtMo1", 124, FT_UINT8),           monster_mode_column("CvtTgt1", 125, FT_UINT8),
    monster_mode_column("CvtMo2", 132, FT_UINT8),           monster_mode_column("CvtTgt2", 133, FT_UINT8),
    monster_mode_column("CvtMo3", 140, FT_UINT8),           monster_mode_column("CvtTgt3", 141, FT_UINT8),
    list_column("CvtSk1", 128, FT_UINT32, List::skills),    list_column("CvtSk2", 136, FT_UINT32, List::skills),
    list_column("CvtSk3", 144, FT_UINT32, List::skills),
};

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "monsounds",
      .table = "monsounds",
      .record_size = kRecordSize,
      .layout = &layout(),
      .lookups = &kLookups,
      .accepted_columns = {"Id", "EOL"},
      .provides = {{List::monsounds, "Id", ListCodes::generated}},
  };
  return declared;
}

int handle(const RunDirs& dirs, int phase) {
  // Phase 1 collects the list: its callbacks start the list again.
  const TableDeclaration& table = declaration();
  const std::string_view key_column = table.provides[0].column;
  TableCallbacks callbacks = phase == 1 ? PROVIDER_CALLBACKS(List::monsounds) : TableCallbacks{};
  // The lookups are set in phase 1 too: what is not known yet stays empty until phase 5.
  callbacks.override_column = resolved_by(*table.lookups);
  switch (phase) {
    case 1:
      callbacks.fill_unlisted_column = position_keys(key_column, "mo", "EOL", &code_list(List::monsounds));
      return convert_declared(dirs, table, std::move(callbacks));
    case 2:
      run_dependency("sounds");
      run_dependency("monmode");
      run_dependency("skills");
      return 1;
    case 5:
      callbacks.fill_unlisted_column = position_keys(key_column, "mo", "EOL");
      return convert_declared(dirs, table, std::move(callbacks));
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(monsounds, handle);
DECLARE_TABLE(monsounds, declaration);
