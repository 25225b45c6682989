// monstats2: the graphics and animation properties of the monster classes, one 308-byte record
// per class: selection and drawing flags, size and hit box, the graphic variants of the sixteen
// body components, the animation modes and their direction counts, the modes it moves in, its
// resurrection mode and skill, its light and its unique-colour translations.
//
// A monstats record points at its row here by index (MonStatsEx); the cell there must show the
// key of the monster class the row belongs to. So phase 1 makes sure the monster key list
// exists and collects, at the entry the record's Id names, the key of monster class Id.
#include <iterator>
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

// The sixteen body components in record order. Component k has its flag in bit k of the
// little-endian word at 232, its variant count in byte 21 + k and twelve compcode indexes from
// byte 38 + 12 * k, shown in a column named after it with a "v" (a lower-case a in "Rav" and
// "Lav").
constexpr std::string_view kComponents[] = {"HD", "TR", "LG", "RA", "LA", "RH", "LH", "SH",
                                            "S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8"};
constexpr std::string_view kComponentColumns[] = {"HDv", "TRv", "LGv", "Rav", "Lav", "RHv", "LHv", "SHv",
                                                  "S1v", "S2v", "S3v", "S4v", "S5v", "S6v", "S7v", "S8v"};
constexpr uint32_t kComponentCount = std::size(kComponentColumns);
constexpr uint32_t kVariantCounts = 21;
constexpr uint32_t kVariantCodes = 38;
constexpr uint32_t kVariantSlots = 12;

// The sixteen animation modes in record order. Mode i has its "m" flag in bit i of the
// little-endian word at 240 and its direction count in byte 244 + i.
constexpr std::string_view kModes[] = {"DT", "NU", "WL", "GH", "A1", "A2", "BL", "SC",
                                       "S1", "S2", "S3", "S4", "DD", "KB", "SQ", "RN"};

std::string joined(std::string_view a, std::string_view b) { return std::string(a) + std::string(b); }

Layout make_layout() {
  Layout layout;
  layout.add("Id", 0, FT_UINT32, 4);
  add_flag_columns(layout,
                   {
                       {"corpseSel", 4, 7},     {"shiftSel", 4, 6},  {"noSel", 4, 5},     {"alSel", 4, 4},
                       {"isSel", 4, 3},         {"noOvly", 4, 2},    {"noMap", 4, 1},     {"noGfxHitTest", 4, 0},
                       {"noUniqueShift", 5, 7}, {"Shadow", 5, 6},    {"critter", 5, 5},   {"soft", 5, 4},
                       {"large", 5, 3},         {"small", 5, 2},     {"isAtt", 5, 1},     {"revive", 5, 0},
                       {"unflatDead", 6, 4},    {"deadCol", 6, 3},   {"objCol", 6, 2},    {"inert", 6, 1},
                       {"compositeDeath", 6, 0},
                   },
                   1);
  uint32_t offset = 8;
  for (const std::string_view name :
       {"SizeX", "SizeY", "spawnCol", "Height", "OverlayHeight", "pixHeight", "MeleeRng"}) {
    layout.add(name, offset++, FT_UINT8, 1);
  }
  layout.add("BaseW", 16, FT_STRING, 4);
  layout.add("HitClass", 20, FT_UINT8, 1);
  for (uint32_t k = 0; k < kComponentCount; ++k) {
    layout.add(kComponentColumns[k], kVariantCodes + kVariantSlots * k, FT_STRING, kVariantSlots);
  }
  // Component flags, the highest bit of each byte first.
  for (uint32_t byte = 0; byte < 2; ++byte) {
    for (int32_t bit = 7; bit >= 0; --bit) {
      layout.add_flag(kComponents[byte * 8 + static_cast<uint32_t>(bit)], 232 + byte, 1, bit);
    }
  }
  layout.add("TotalPieces", 236, FT_UINT32, 4);
  // Mode flags, the highest bit of each byte first.
  for (uint32_t byte = 0; byte < 2; ++byte) {
    for (int32_t bit = 7; bit >= 0; --bit) {
      layout.add_flag(joined("m", kModes[byte * 8 + static_cast<uint32_t>(bit)]), 240 + byte, 1, bit);
    }
  }
  for (uint32_t i = 0; i < std::size(kModes); ++i) layout.add(joined("d", kModes[i]), 244 + i, FT_UINT8, 1);
  // The modes a monster moves in; the other bits of bytes 260-261 have no column.
  add_flag_columns(layout,
                   {
                       {"SCmv", 260, 7},
                       {"A2mv", 260, 5},
                       {"A1mv", 260, 4},
                       {"S4mv", 261, 3},
                       {"S3mv", 261, 2},
                       {"S2mv", 261, 1},
                       {"S1mv", 261, 0},
                   },
                   1);
  offset = 264;
  for (const std::string_view name : {"InfernoLen", "InfernoAnim", "InfernoRollback", "ResurrectMode"}) {
    layout.add(name, offset++, FT_UINT8, 1);
  }
  layout.add("ResurrectSkill", 268, FT_UINT16, 2);
  offset = 270;
  for (const std::string_view name : {"htTop", "htLeft", "htWidth", "htHeight"}) {
    layout.add(name, offset, FT_INT16, 2);
    offset += 2;
  }
  layout.add("automapCel", 280, FT_UINT32, 4);
  offset = 284;
  for (const std::string_view name :
       {"localBlood", "Bleed", "Light", "light-r", "light-g", "light-b", "Utrans", "Utrans(N)", "Utrans(H)"}) {
    layout.add(name, offset++, FT_UINT8, 1);
  }
  layout.add("Heart", 296, FT_STRING, 4);
  layout.add("BodyPart", 300, FT_STRING, 4);
  layout.add("restore", 304, FT_UINT32, 4);
  return layout;
}

// ---- Phase 5 lookups -------------------------------------------------------------------------

// The variants of component k: the first count compcode entries its code bytes give (a byte
// with no entry is skipped), joined by commas and put between double quotes when the count
// is 2 or more.
std::string component_variants(const Record& record, uint32_t k) {
  const uint32_t count = record.u8(kVariantCounts + k);
  std::string cell;
  if (count >= 2) cell += '"';
  uint32_t written = 0;
  for (uint32_t slot = 0; slot < kVariantSlots && written < count; ++slot) {
    const auto code = code_list(List::compcode).at(record.u8(kVariantCodes + kVariantSlots * k + slot));
    if (!code) continue;
    std::string piece(*code);
    trim_trailing_spaces(piece);
    if (written > 0) cell += ',';
    cell += piece;
    ++written;
  }
  if (count >= 2) cell += '"';
  return cell;
}

// The index columns; the component columns are written by component_cell.
const LookupColumns& lookups() {
  static const LookupColumns columns = [] {
    LookupColumns made(monstats2_layout());
    made.codes(List::monstats, {"Id"})
        .code_parts(List::monmode, kModeCodeFrom, kModeCodeWidth, {"ResurrectMode"})
        .codes(List::skills, {"ResurrectSkill"})
        .by_module(LookupKind::joined_codes,
                   LookupColumns::Names(std::begin(kComponentColumns), std::end(kComponentColumns)), List::compcode);
    return made;
  }();
  return columns;
}

CellHandler component_cell(std::string_view header) {
  for (uint32_t k = 0; k < kComponentCount; ++k) {
    if (header != kComponentColumns[k]) continue;
    return cell_of([k](const Record& record, std::string& cell) {
      cell = component_variants(record, k);
      return true;
    });
  }
  return {};
}

// ---- Phase 1 collector -----------------------------------------------------------------------

// "Id": the key of monster class Id, also stored at entry Id of this module's list (an Id the
// list has no entry for stores nothing).
bool collect_key(const Record& record, std::string& cell) {
  const uint32_t id = record.u32(0);
  cell.assign(code_text(List::monstats, id));
  code_list(List::monstats2).place(id, cell);
  return true;
}

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "monstats2",
      .table = "monstats2",
      .record_size = kMonstats2RecordSize,
      .layout = &monstats2_layout(),
      .lookups = &lookups(),
      .accepted_columns = {"EOL"},
      .provides = {{List::monstats2, "Id", ListCodes::generated}},
  };
  return declared;
}

int handle(const RunDirs& dirs, int phase) {
  const TableDeclaration& table = declaration();
  switch (phase) {
    case 1: {
      run_dependency("monstats");
      TableCallbacks callbacks = PROVIDER_CALLBACKS(List::monstats2);
      callbacks.override_column = one_column(table.provides[0].column, collect_key);
      return convert_declared(dirs, table, std::move(callbacks));
    }
    case 2:
      for (const std::string_view dependency : {"monstats", "compcode", "monmode", "skills"}) {
        run_dependency(dependency);
      }
      return 1;
    case 5: {
      TableCallbacks callbacks;
      callbacks.override_column = resolved_by(*table.lookups, component_cell);
      callbacks.format_custom = format_flags_only;
      callbacks.fill_unlisted_column = end_of_line_writer("EOL");
      return convert_declared(dirs, table, std::move(callbacks));
    }
    default: return 1;
  }
}

}  // namespace

const Layout& monstats2_layout() {
  static const Layout layout = make_layout();
  return layout;
}

REGISTER_MODULE(monstats2, handle);
DECLARE_TABLE(monstats2, declaration);
