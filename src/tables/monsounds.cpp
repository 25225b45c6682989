// monsounds: the sound sets of the monster classes, one record per set. Every sound field is
// an index into the sounds list; CvtMo/CvtTgt are monster modes and CvtSk skills. The compiled
// table keeps no set name, so every record gets the key "mo" + its position; the keys form the
// monsounds list that monstats and superuniques refer to.
#include "driver/registry.h"
#include "engine/global.h"
#include "engine/module_kit.h"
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

// A resolved column: its field and the list it indexes (monmode entries give the mode's code).
struct Lookup {
  std::string_view header;
  uint32_t offset;
  FieldType type;  // FT_UINT32 or FT_UINT8
  List list;
};
constexpr Lookup kLookups[] = {
    {"Attack1", 4, FT_UINT32, List::sounds},     {"Weapon1", 16, FT_UINT32, List::sounds},
    {"Attack2", 28, FT_UINT32, List::sounds},    {"Weapon2", 40, FT_UINT32, List::sounds},
    {"HitSound", 52, FT_UINT32, List::sounds},   {"DeathSound", 60, FT_UINT32, List::sounds},
    {"Skill1", 68, FT_UINT32, List::sounds},     {"Skill2", 72, FT_UINT32, List::sounds},
    {"Skill3", 76, FT_UINT32, List::sounds},     {"Skill4", 80, FT_UINT32, List::sounds},
    {"Footstep", 84, FT_UINT32, List::sounds},   {"FootstepLayer", 88, FT_UINT32, List::sounds},
    {"Neutral", 104, FT_UINT32, List::sounds},   {"Init", 112, FT_UINT32, List::sounds},
    {"Taunt", 116, FT_UINT32, List::sounds},     {"Flee", 120, FT_UINT32, List::sounds},
    {"CvtMo1", 124, FT_UINT8, List::monmode},    {"CvtTgt1", 125, FT_UINT8, List::monmode},
    {"CvtMo2", 132, FT_UINT8, List::monmode},    {"CvtTgt2", 133, FT_UINT8, List::monmode},
    {"CvtMo3", 140, FT_UINT8, List::monmode},    {"CvtTgt3", 141, FT_UINT8, List::monmode},
    {"CvtSk1", 128, FT_UINT32, List::skills},    {"CvtSk2", 136, FT_UINT32, List::skills},
    {"CvtSk3", 144, FT_UINT32, List::skills},
};

bool resolve(const Record& record, std::string_view header, std::string_view, std::string& cell) {
  for (const Lookup& lookup : kLookups) {
    if (lookup.header != header) continue;
    const uint32_t index = lookup.type == FT_UINT8 ? record.u8(lookup.offset) : record.u32(lookup.offset);
    if (lookup.list == List::monmode) {
      cell.assign(monster_mode_code(index));
      return true;
    }
    return list_cell(lookup.list, index, cell);
  }
  return false;
}

// Phase 1: the set key, also collected into the monsounds list.
bool collect_key(const Record&, std::string_view header, uint32_t record_index, std::string_view, std::string& cell) {
  if (header == "EOL") return zero_cell(cell);
  if (header != "Id") return false;
  cell = generated_key("mo", record_index);
  code_list(List::monsounds).append(cell);
  return true;
}

bool write_key(const Record&, std::string_view header, uint32_t record_index, std::string_view, std::string& cell) {
  if (header == "EOL") return zero_cell(cell);
  if (header != "Id") return false;
  cell = generated_key("mo", record_index);
  return true;
}

int handle(const RunDirs& dirs, int phase) {
  TableCallbacks callbacks;
  callbacks.accepted_columns = {"Id", "EOL"};
  // The lookups are set in phase 1 too: what is not known yet stays empty until phase 5.
  callbacks.override_column = resolve;
  switch (phase) {
    case 1:
      collect_into(List::monsounds, callbacks);
      callbacks.fill_unlisted_column = collect_key;
      return convert_table(dirs, "monsounds", kRecordSize, layout(), &callbacks);
    case 2:
      run_dependency("sounds");
      run_dependency("monmode");
      run_dependency("skills");
      return 1;
    case 5:
      callbacks.fill_unlisted_column = write_key;
      return convert_table(dirs, "monsounds", kRecordSize, layout(), &callbacks);
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(monsounds, handle);
