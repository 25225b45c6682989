// chartemplate: ready-made characters (class, level, attributes, skills and items) for quick
// starts. "Class" is written as the player class's code; "Template" keeps the template's name
// or gets the generated key "ct" + record index. Skills and item locations stay numbers.
#include "base/registry.h"
#include "engine/module_kit.h"
#include "lookups/declaration.h"
#include "tables/lookup_columns.h"

namespace {

constexpr uint32_t kClassAt = 30;
constexpr uint32_t kSkills = 9;
constexpr uint32_t kItems = 15;

// The two bytes after each item belong to no column.
const Layout& layout() {
  static const Layout columns = [] {
    Layout made = {
        {"Name", 0, FT_STRING, 30},     {"Class", kClassAt, FT_UINT8, 1}, {"Level", 31, FT_UINT8, 1},
        {"Act", 32, FT_UINT8, 1},       {"str", 33, FT_UINT8, 1},         {"dex", 34, FT_UINT8, 1},
        {"int", 35, FT_UINT8, 1},       {"vit", 36, FT_UINT8, 1},         {"Mana", 37, FT_UINT8, 1},
        {"Hitpoints", 38, FT_UINT8, 1}, {"ManaRegenBonus", 39, FT_UINT8, 1}, {"Velocity", 40, FT_UINT8, 1},
        {"AttackRate", 41, FT_UINT8, 1}, {"OtherRate", 42, FT_UINT16, 2}, {"RightSkill", 44, FT_UINT32, 4},
    };
    add_numbered(made, "Skill", 1, kSkills, 48, 4, FT_UINT32, 4);
    add_numbered(made, "SkillLevel", 1, kSkills, 84, 4, FT_UINT32, 4);
    for (uint32_t n = 1; n <= kItems; ++n) {
      const std::string item = numbered_header("item", n);
      const uint32_t at = 120 + 8 * (n - 1);
      made.add(item, at, FT_STRING, 4);
      made.add(item + "loc", at + 4, FT_UINT8, 1);
      made.add(item + "count", at + 5, FT_UINT8, 1);
    }
    return made;
  }();
  return columns;
}

const LookupColumns kLookups = LookupColumns(layout()).codes(List::playerclass, {"Class"});

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "chartemplate",
      .table = "chartemplate",
      .record_size = 240,
      .layout = &layout(),
      .lookups = &kLookups,
      .accepted_columns = {"Template"},
      .not_used_columns = {"tot", "LifePerLevel", "ManaPerLevel", "LifePerVitality", "ManaPerMagic", "Total Skills",
                           "SkillName", "baseWClass"},
  };
  return declared;
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 2:
      run_dependency("playerclass");
      return 1;
    case 5: {
      TableCallbacks callbacks;
      callbacks.override_column = resolved_by(*declaration().lookups);
      callbacks.fill_unlisted_column = record_index_key("Template", "ct", KeySource::template_first);
      return convert_declared(dirs, declaration(), std::move(callbacks));
    }
    default: return 1;
  }
}

}  // namespace

DECLARE_TABLE(chartemplate, declaration);
REGISTER_MODULE(chartemplate, handle);
