// monstats: the monster classes, one 424-byte record per class: links to a base class, sounds,
// graphics statistics, properties, type, AI, spawned monsters and missiles; four treasure
// classes and the combat values per difficulty (normal, then the (N) and (H) columns); three
// elemental attacks; six resistances; eight skills; 29 yes/no flags.
//
// The .bin keeps no key text for a class, so every record gets the key "ms" + its position in
// the file; the keys are collected at the entry each record's hcIdx names, and that list is the
// monster key list every table with a monster-class index resolves through. Phase 1 converts
// with plain numbers and collects the keys; phase 5 converts again with the flags decoded and
// the index columns resolved.
#include <string>

#include "base/registry.h"
#include "engine/conversion.h"
#include "engine/module_kit.h"
#include "lookups/code_list.h"
#include "lookups/declaration.h"
#include "lookups/key_table.h"
#include "tables/lookup_columns.h"
#include "tables/monster_stats.h"

namespace {

constexpr std::string_view kKeyPrefix = "ms";
constexpr std::string_view kDifficulty[] = {"", "(N)", "(H)"};

// Three consecutive fields of one value: normal, nightmare "(N)" and hell "(H)". A few
// columns spell their normal name differently from the other two ("minHP", "MinHP(N)").
void add_difficulty_columns(Layout& layout, std::string_view normal, std::string_view base, uint32_t offset,
                            FieldType type, int32_t width) {
  for (uint32_t d = 0; d < 3; ++d) {
    const std::string header = d == 0 ? std::string(normal) : std::string(base) + std::string(kDifficulty[d]);
    layout.add(header, offset + d * static_cast<uint32_t>(width), type, width);
  }
}

// One column per name, each field right after the previous one.
void add_run(Layout& layout, std::initializer_list<std::string_view> names, uint32_t offset, FieldType type,
             int32_t width) {
  for (const std::string_view name : names) {
    layout.add(name, offset, type, width);
    offset += static_cast<uint32_t>(width);
  }
}

Layout make_layout() {
  Layout layout;
  add_run(layout, {"hcIdx", "BaseId", "NextInClass", "NameStr", "DescStr"}, 0, FT_UINT16, 2);
  // Bytes 12-15: the flag word. Each flag column points at the byte that holds its bit.
  add_flag_columns(layout,
                   {
                       {"primeevil", 12, 7},    {"boss", 12, 6},        {"BossXfer", 12, 5},
                       {"SetBoss", 12, 4},      {"opendoors", 12, 3},   {"noRatio", 12, 2},
                       {"isMelee", 12, 1},      {"isSpawn", 12, 0},     {"killable", 13, 7},
                       {"flying", 13, 6},       {"demon", 13, 5},       {"hUndead", 13, 4},
                       {"lUndead", 13, 3},      {"inTown", 13, 2},      {"interact", 13, 1},
                       {"npc", 13, 0},          {"placespawn", 14, 7},  {"zoo", 14, 6},
                       {"genericSpawn", 14, 5}, {"deathDmg", 14, 4},    {"petIgnore", 14, 3},
                       {"neverCount", 14, 2},   {"nomultishot", 14, 1}, {"switchai", 14, 0},
                       {"rangedtype", 15, 4},   {"noAura", 15, 3},      {"NoShldBlock", 15, 2},
                       {"enabled", 15, 1},      {"inventory", 15, 0},
                   },
                   1);
  layout.add("Code", 16, FT_STRING, 4);
  add_run(layout, {"MonSound", "UMonSound", "MonStatsEx", "MonProp", "MonType", "AI", "spawn"}, 20, FT_UINT16, 2);
  add_run(layout, {"spawnx", "spawny"}, 34, FT_INT8, 1);
  add_run(layout, {"spawnmode", "minion1", "minion2"}, 36, FT_UINT16, 2);
  add_run(layout, {"PartyMin", "PartyMax", "Rarity", "MinGrp", "MaxGrp", "sparsePopulate", "Velocity"}, 44,
          FT_UINT8, 1);
  layout.add("Run", 52, FT_UINT16, 2);
  add_run(layout, {"MissA1", "MissA2", "MissS1", "MissS2", "MissS3", "MissS4", "MissC", "MissSQ"}, 58, FT_UINT16, 2);
  add_run(layout, {"Align", "TransLvl", "threat"}, 76, FT_UINT8, 1);
  add_difficulty_columns(layout, "aidel", 79, FT_UINT8, 1);
  add_difficulty_columns(layout, "aidist", 82, FT_UINT8, 1);
  for (uint32_t n = 1; n <= 8; ++n) add_difficulty_columns(layout, numbered_header("aip", n), 86 + 6 * (n - 1), FT_UINT16, 2);
  // Treasure classes 1-4 of each difficulty in turn.
  for (uint32_t d = 0; d < 3; ++d) {
    for (uint32_t n = 1; n <= 4; ++n) {
      layout.add(numbered_header("TreasureClass", n, kDifficulty[d]), 134 + 8 * d + 2 * (n - 1), FT_UINT16, 2);
    }
  }
  add_run(layout, {"TCQuestId", "TCQuestCP"}, 158, FT_UINT8, 1);
  add_difficulty_columns(layout, "Drain", 160, FT_UINT8, 1);
  add_difficulty_columns(layout, "ToBlock", 163, FT_UINT8, 1);
  add_run(layout, {"Crit", "SkillDamage"}, 166, FT_UINT16, 2);
  struct Spelling {
    std::string_view normal, base;
  };
  constexpr Spelling kCombat[] = {
      {"Level", "Level"},   {"minHP", "MinHP"},   {"maxHP", "MaxHP"},   {"AC", "AC"},         {"A1TH", "A1TH"},
      {"A2TH", "A2TH"},     {"S1TH", "S1TH"},     {"Exp", "Exp"},       {"A1MinD", "A1MinD"}, {"A1MaxD", "A1MaxD"},
      {"A2MinD", "A2MinD"}, {"A2MaxD", "A2MaxD"}, {"S1MinD", "S1MinD"}, {"S1MaxD", "S1MaxD"},
  };
  uint32_t offset = 170;
  for (const Spelling& value : kCombat) {
    add_difficulty_columns(layout, value.normal, value.base, offset, FT_UINT16, 2);
    offset += 6;
  }
  for (uint32_t n = 1; n <= 3; ++n) layout.add(numbered_header("El", n, "Mode"), 254 + (n - 1), FT_UINT8, 1);
  for (uint32_t n = 1; n <= 3; ++n) layout.add(numbered_header("El", n, "Type"), 257 + (n - 1), FT_UINT8, 1);
  for (uint32_t n = 1; n <= 3; ++n) {
    add_difficulty_columns(layout, numbered_header("El", n, "Pct"), 260 + 3 * (n - 1), FT_UINT8, 1);
  }
  // Elemental damage and duration: MinD from 270, MaxD from 288, Dur from 306.
  constexpr std::string_view kElementValues[] = {"MinD", "MaxD", "Dur"};
  for (uint32_t v = 0; v < 3; ++v) {
    for (uint32_t n = 1; n <= 3; ++n) {
      add_difficulty_columns(layout, numbered_header("El", n, kElementValues[v]), 270 + 18 * v + 6 * (n - 1), FT_UINT16, 2);
    }
  }
  offset = 324;
  for (const std::string_view resistance : {"ResDm", "ResMa", "ResFi", "ResLi", "ResCo", "ResPo"}) {
    add_difficulty_columns(layout, resistance, offset, FT_INT16, 2);
    offset += 6;
  }
  add_difficulty_columns(layout, "coldeffect", 360, FT_INT8, 1);
  layout.add("SendSkills", 364, FT_UINT32, 4);
  for (uint32_t n = 1; n <= 8; ++n) layout.add(numbered_header("Skill", n), 368 + 2 * (n - 1), FT_UINT16, 2);
  for (uint32_t n = 1; n <= 8; ++n) layout.add(numbered_header("Sk", n, "mode"), 392 + 2 * (n - 1), FT_UINT16, 2);
  for (uint32_t n = 1; n <= 8; ++n) layout.add(numbered_header("Sk", n, "lvl"), 408 + (n - 1), FT_UINT8, 1);
  layout.add("DamageRegen", 416, FT_UINT32, 4);
  add_run(layout, {"SplEndDeath", "SplGetModeChart", "SplEndGeneric", "SplClientEnd"}, 420, FT_UINT8, 1);
  return layout;
}

// ---- Index columns ---------------------------------------------------------------------------

// Bytes 384-391: the mode (a monmode index) of skill slots 1-8; they have no column. Their
// sequences (Sk1mode-Sk8mode) are the 16-bit fields from byte 392.
constexpr uint32_t kSkillModeBytes = 384;
constexpr uint32_t kSkillSequences = 392;
constexpr uint16_t kNoSequence = 65535;

// Every resolved column; field offsets and types come from the layout. The skill slots' modes
// are written by skill_mode_cell.
const LookupColumns& lookups() {
  static const LookupColumns columns = [] {
    LookupColumns made(monstats_layout());
    LookupColumns::Names missiles;
    for (const char* header : {"MissA1", "MissA2", "MissS1", "MissS2", "MissS3", "MissS4", "MissC", "MissSQ"}) {
      missiles.emplace_back(header);
    }
    LookupColumns::Names treasure_classes;
    for (const std::string_view difficulty : kDifficulty) {
      for (uint32_t n = 1; n <= 4; ++n) treasure_classes.push_back(numbered_header("TreasureClass", n, difficulty));
    }
    LookupColumns::Names modes = {"spawnmode"};
    LookupColumns::Names elements;
    for (uint32_t n = 1; n <= 3; ++n) {
      modes.push_back(numbered_header("El", n, "Mode"));
      elements.push_back(numbered_header("El", n, "Type"));
    }
    LookupColumns::Names skills = {"SkillDamage"};
    LookupColumns::Names skill_modes;
    for (uint32_t n = 1; n <= 8; ++n) {
      skills.push_back(numbered_header("Skill", n));
      skill_modes.push_back(numbered_header("Sk", n, "mode"));
    }
    made.codes(List::monstats, {"BaseId", "NextInClass", "spawn", "minion1", "minion2"})
        .string_keys(LookupKind::string_key_any, {"NameStr"})
        .string_keys(LookupKind::string_key, {"DescStr"})
        .codes(List::monsounds, {"MonSound", "UMonSound"})
        .codes(List::monstats2, {"MonStatsEx"})
        .codes(List::monprop, {"MonProp"})
        .codes(List::montype, {"MonType"})
        .codes(List::monai, {"AI"})
        .code_parts(List::monmode, kModeCodeFrom, kModeCodeWidth, modes)
        .codes(List::missiles, missiles)
        .treasure_classes(treasure_classes)
        .codes(List::skills, skills)
        .codes(List::elemtypes, elements)
        .by_module(LookupKind::skill_mode, skill_modes);
    return made;
  }();
  return columns;
}

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "monstats",
      .table = "monstats",
      .record_size = kMonstatsRecordSize,
      .layout = &monstats_layout(),
      .lookups = &lookups(),
      .accepted_columns = {"Id", "*eol"},
      .provides = {{List::monstats, "Id", ListCodes::generated}},
  };
  return declared;
}

// Sk1mode-Sk8mode: a skill slot's sequence (a monseq key), or the monster mode its mode byte
// names when the sequence is 65535.
std::string_view skill_mode(const void*, uint32_t offset, const Record& record) {
  const uint16_t sequence = record.u16(offset);
  const uint8_t mode = record.u8(kSkillModeBytes + (offset - kSkillSequences) / 2);
  if (sequence == kNoSequence && mode != 0) return monster_mode_code(mode);
  return code_text(List::monseq, sequence);
}

CellHandler skill_mode_cell(std::string_view header) {
  const LookupColumn* column = lookups().find(header);
  if (column == nullptr || column->kind != LookupKind::skill_mode) return {};
  LookedUpCell cell;
  cell.lookup = skill_mode;
  cell.offset = column->offset;
  return cell;
}

// ---- Key writer ------------------------------------------------------------------------------

// "Id": the record's key; "*eol": "0". In phase 1 the key is also stored at the entry the
// record's hcIdx names (a hcIdx the list has no entry for stores nothing).
bool write_key(const Record& record, std::string_view header, uint32_t record_index, bool collect, std::string& cell) {
  if (header == "*eol") {
    cell = "0";
    return true;
  }
  if (header != "Id") return false;
  cell = generated_key(kKeyPrefix, record_index);
  if (collect) code_list(List::monstats).place(record.u16(0), cell);
  return true;
}

bool collect_key(const Record& record, std::string_view header, uint32_t record_index, std::string_view,
                 std::string& cell) {
  return write_key(record, header, record_index, true, cell);
}

bool rewrite_key(const Record& record, std::string_view header, uint32_t record_index, std::string_view,
                 std::string& cell) {
  return write_key(record, header, record_index, false, cell);
}

// Phase 2 runs these modules' phase 1 in this order.
constexpr std::string_view kDependencies[] = {
    "monstats", "monstats2", "string",    "monsounds",       "monprop",  "montype", "monai",
    "monmode",  "monseq",    "missiles",  "treasureclassex", "elemtypes", "skills",
};

int handle(const RunDirs& dirs, int phase) {
  const TableDeclaration& table = declaration();
  switch (phase) {
    case 1: {
      TableCallbacks callbacks = PROVIDER_CALLBACKS(List::monstats);
      callbacks.fill_unlisted_column = collect_key;
      return convert_declared(dirs, table, std::move(callbacks));
    }
    case 2:
      for (const std::string_view dependency : kDependencies) run_dependency(dependency);
      return 1;
    case 5: {
      TableCallbacks callbacks;
      callbacks.override_column = resolved_by(*table.lookups, skill_mode_cell);
      callbacks.format_custom = format_flags_only;
      callbacks.fill_unlisted_column = rewrite_key;
      return convert_declared(dirs, table, std::move(callbacks));
    }
    default: return 1;
  }
}

}  // namespace

const Layout& monstats_layout() {
  static const Layout layout = make_layout();
  return layout;
}

REGISTER_MODULE(monstats, handle);
DECLARE_TABLE(monstats, declaration);
