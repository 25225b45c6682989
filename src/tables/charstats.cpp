// charstats: the character classes' statistics: base attributes, what each level and point of
// vitality or energy gives, movement, the starting items and skills and the class's skill tab
// names. Records are paired with the template row of their own class (by the class name), so
// the template may list the classes in any order.
#include "base/registry.h"
#include "engine/module_kit.h"
#include "lookups/declaration.h"
#include "tables/lookup_columns.h"

namespace {

constexpr uint32_t kClassAt = 32;
constexpr uint32_t kClassWidth = 16;
constexpr uint32_t kItems = 10;
constexpr uint32_t kSkills = 10;
constexpr uint32_t kStartSkillAt = 172;

uint32_t item_at(uint32_t n) { return 92 + 8 * (n - 1); }

// Bytes 0-31, 59, 74-75, 81, the two bytes after each item and 194-195 belong to no column.
const Layout& layout() {
  static const Layout columns = [] {
    Layout made = {
        {"class", kClassAt, FT_STRING, kClassWidth},
        {"str", 48, FT_UINT8, 1},          {"dex", 49, FT_UINT8, 1},
        {"int", 50, FT_UINT8, 1},          {"vit", 51, FT_UINT8, 1},
        {"stamina", 52, FT_UINT8, 1},      {"hpadd", 53, FT_UINT8, 1},
        {"PercentStr", 54, FT_UINT8, 1},   {"PercentInt", 55, FT_UINT8, 1},
        {"PercentDex", 56, FT_UINT8, 1},   {"PercentVit", 57, FT_UINT8, 1},
        {"ManaRegen", 58, FT_UINT8, 1},    {"ToHitFactor", 60, FT_INT32, 4},
        {"WalkVelocity", 64, FT_UINT8, 1}, {"RunVelocity", 65, FT_UINT8, 1},
        {"RunDrain", 66, FT_UINT8, 1},     {"LifePerLevel", 67, FT_UINT8, 1},
        {"StaminaPerLevel", 68, FT_UINT8, 1}, {"ManaPerLevel", 69, FT_UINT8, 1},
        {"LifePerVitality", 70, FT_UINT8, 1}, {"StaminaPerVitality", 71, FT_UINT8, 1},
        {"ManaPerMagic", 72, FT_UINT8, 1},    {"BlockFactor", 73, FT_UINT8, 1},
        {"baseWClass", 76, FT_STRING, 4},     {"StatPerLevel", 80, FT_UINT8, 1},
        {"StrAllSkills", 82, FT_UINT16, 2},   {"StrSkillTab1", 84, FT_UINT16, 2},
        {"StrSkillTab2", 86, FT_UINT16, 2},   {"StrSkillTab3", 88, FT_UINT16, 2},
        {"StrClassOnly", 90, FT_UINT16, 2},
    };
    for (uint32_t n = 1; n <= kItems; ++n) {
      const std::string item = numbered_header("item", n);
      made.add(item, item_at(n), FT_STRING, 4);
      made.add(item + "loc", item_at(n) + 4, FT_UINT8, 1);
      made.add(item + "count", item_at(n) + 5, FT_UINT8, 1);
    }
    made.add("StartSkill", kStartSkillAt, FT_UINT16, 2);
    add_numbered(made, "Skill ", 1, kSkills, 174, 2, FT_UINT16, 2);
    return made;
  }();
  return columns;
}

// The item locations are body locations, the skills entries of the skills list, the skill tab
// names string keys ("dummy" being a key like any other).
const LookupColumns kLookups =
    LookupColumns(layout())
        .codes(List::bodylocs, numbered("item", 1, kItems, "loc"))
        .codes(List::skills, {"StartSkill"})
        .codes(List::skills, numbered("Skill ", 1, kSkills))
        .string_keys(LookupKind::string_key_any,
                     {"StrAllSkills", "StrSkillTab1", "StrSkillTab2", "StrSkillTab3", "StrClassOnly"});

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "charstats",
      .table = "charstats",
      .record_size = 196,
      .layout = &layout(),
      .lookups = &kLookups,
      .not_used_columns = {"tot", "Comment", "#walk", "#run", "#swing", "#spell", "#gethit", "#bow"},
  };
  return declared;
}

std::string class_key(const Record& record) { return std::string(record.text(kClassAt, kClassWidth)); }

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 2:
      run_dependency("bodylocs");
      run_dependency("string");
      run_dependency("skills");
      return 1;
    case 5: {
      TableCallbacks callbacks;
      callbacks.key_of_record = class_key;
      callbacks.override_column = resolved_by(*declaration().lookups);
      return convert_declared(dirs, declaration(), std::move(callbacks));
    }
    default: return 1;
  }
}

}  // namespace

DECLARE_TABLE(charstats, declaration);
REGISTER_MODULE(charstats, handle);
