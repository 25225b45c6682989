// hireling: the hirelings for sale, one record per hireling type, act, difficulty and level
// band. Skill1-Skill6 are skills (skills list) and HireDesc a description (hiredesc list);
// every other number is shown as stored. Converted once, with every list known.
#include "base/registry.h"
#include "engine/conversion.h"
#include "engine/module_kit.h"
#include "lookups/declaration.h"
#include "tables/monster_support.h"

namespace {

constexpr int32_t kRecordSize = 280;
constexpr uint32_t kSkills = 6;

const Layout& layout() {
  static const Layout columns = [] {
    Layout made;
    uint32_t offset = 0;
    for (const std::string_view header :
         {"Version", "Id", "Class", "Act", "Difficulty", "Seller", "Gold", "Level", "Exp/Lvl", "HP", "HP/Lvl",
          "Defense", "Def/Lvl", "Str", "Str/Lvl", "Dex", "Dex/Lvl", "AR", "AR/Lvl", "Share", "Dmg-Min", "Dmg-Max",
          "Dmg/Lvl", "Resist", "Resist/Lvl", "DefaultChance", "Head", "Torso", "Weapon", "Shield"}) {
      made.add(header, offset, FT_UINT32, 4);
      offset += 4;
    }
    // Six skill slots: 32-bit skill, chance and chance per level, then the byte fields.
    for (const std::string_view family : {"Skill", "Chance", "ChancePerLvl"}) {
      add_numbered(made, family, 1, kSkills, offset, 4, FT_UINT32, 4);
      offset += 4 * kSkills;
    }
    for (const std::string_view family : {"Mode", "Level", "LvlPerLvl"}) {
      add_numbered(made, family, 1, kSkills, offset, 1, FT_UINT8, 1);
      offset += kSkills;
    }
    made.add("HireDesc", 210, FT_UINT8, 1);
    made.add("NameFirst", 211, FT_STRING, 32);
    made.add("NameLast", 243, FT_STRING, 37);
    return made;
  }();
  return columns;
}

const LookupColumns kLookups =
    LookupColumns(layout()).codes(List::skills, numbered("Skill", 1, kSkills)).codes(List::hiredesc, {"HireDesc"});

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "hireling",
      .table = "hireling",
      .record_size = kRecordSize,
      .layout = &layout(),
      .lookups = &kLookups,
      .not_used_columns = {"Hireling", "SubType", "WType1", "WType2"},
  };
  return declared;
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 2:
      run_dependency("skills");
      run_dependency("hiredesc");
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

REGISTER_MODULE(hireling, handle);
DECLARE_TABLE(hireling, declaration);
