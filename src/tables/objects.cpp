// objects: the object classes placed on maps (chests, doors, shrines, wells, ...): their
// animation per mode, light, collision, composite parts and the functions that run them.
// The records keep no row number; "Id" gets a running number that starts at 0 when the
// program starts.
#include <iterator>

#include "base/registry.h"
#include "engine/conversion.h"
#include "engine/module_kit.h"
#include "lookups/declaration.h"

namespace {

// The order is the byte order in the record: layout() puts entry i at offset 337 + i, so LH (i =
// 6) reads byte 343. Moving an entry would attach its header to another part's byte.
constexpr std::string_view kCompositeParts[] = {"HD", "TR", "LG", "RA", "LA", "RH", "LH", "SH",
                                                "S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8"};

const Layout& layout() {
  // Built once, on the first call. The static keeps one address, which declaration() stores as a
  // pointer. Bytes without an entry, such as 64-191 between Name and Token, reach no column.
  static const Layout columns = [] {
    Layout l = {{"Name", 0, FT_STRING, 64}, {"Token", 192, FT_STRING, 3}, {"SpawnMax", 195, FT_UINT8, 1}};
    // The numbers after the prefix are the first and last suffix, the first offset and the step:
    // Selectable0-7 take bytes 196-203, so Selectable5 is byte 201.
    add_numbered(l, "Selectable", 0, 7, 196, 1, FT_UINT8, 1);
    l.add_all({{"TrapProb", 204, FT_UINT32, 4}, {"SizeX", 208, FT_UINT32, 4}, {"SizeY", 212, FT_UINT32, 4}});
    // Per animation mode 0-7.
    add_numbered(l, "FrameCnt", 0, 7, 216, 4, FT_UINT32, 4);
    // Two-byte steps: FrameDelta3 is at 248 + 3 * 2 = 254, and the family ends at 264, where
    // CycleAnim begins.
    add_numbered(l, "FrameDelta", 0, 7, 248, 2, FT_UINT16, 2);
    add_numbered(l, "CycleAnim", 0, 7, 264, 1, FT_UINT8, 1);
    add_numbered(l, "Lit", 0, 7, 272, 1, FT_UINT8, 1);
    add_numbered(l, "BlocksLight", 0, 7, 280, 1, FT_UINT8, 1);
    add_numbered(l, "HasCollision", 0, 7, 288, 1, FT_UINT8, 1);
    // A single byte, not a family of eight, so the families after it start at odd offsets: Start
    // at 297 and OrderFlag at 305.
    l.add("IsAttackable0", 296, FT_UINT8, 1);
    add_numbered(l, "Start", 0, 7, 297, 1, FT_UINT8, 1);
    add_numbered(l, "OrderFlag", 0, 7, 305, 1, FT_UINT8, 1);
    l.add_all({{"EnvEffect", 313, FT_UINT8, 1}, {"IsDoor", 314, FT_UINT8, 1}, {"BlocksVis", 315, FT_UINT8, 1},
                    {"Orientation", 316, FT_UINT8, 1}, {"PreOperate", 317, FT_UINT8, 1}, {"Trans", 318, FT_UINT8, 1}});
    add_numbered(l, "Mode", 0, 7, 319, 1, FT_UINT8, 1);
    // 16-bit numbers in 4-byte fields: the cells show the low halves.
    l.add_all({{"Xoffset", 328, FT_INT16, 4}, {"Yoffset", 332, FT_INT16, 4}, {"Draw", 336, FT_UINT8, 1}});
    for (uint32_t i = 0; i < std::size(kCompositeParts); ++i) l.add(kCompositeParts[i], 337 + i, FT_UINT8, 1);
    // Continues right after S8 at byte 352. NameOffset covers 360-363 and MonsterOK starts at 365,
    // so byte 364 has no column.
    l.add_all({{"TotalPieces", 353, FT_UINT8, 1}, {"Xspace", 354, FT_INT8, 1},    {"Yspace", 355, FT_INT8, 1},
                    {"Red", 356, FT_UINT8, 1},         {"Green", 357, FT_UINT8, 1},    {"Blue", 358, FT_UINT8, 1},
                    {"SubClass", 359, FT_UINT8, 1},    {"NameOffset", 360, FT_INT32, 4},
                    {"MonsterOK", 365, FT_UINT8, 1},   {"OperateRange", 366, FT_UINT8, 1},
                    {"ShrineFunction", 367, FT_UINT8, 1}, {"Act", 368, FT_UINT8, 1},
                    {"Lockable", 369, FT_UINT8, 1},    {"Gore", 370, FT_UINT8, 1},     {"Restore", 371, FT_UINT8, 1},
                    {"RestoreVirgins", 372, FT_UINT8, 1}, {"Sync", 373, FT_UINT8, 1}});
    add_numbered(l, "Parm", 0, 7, 376, 4, FT_INT32, 4);
    // Bytes 414-415 are left out before the 4-byte Left. AutoMap ends at 444 + 4 = 448, the record
    // size declared below.
    l.add_all({{"nTgtFX", 408, FT_UINT8, 1},   {"nTgtFY", 409, FT_UINT8, 1},   {"nTgtBX", 410, FT_UINT8, 1},
                    {"nTgtBY", 411, FT_UINT8, 1},   {"Damage", 412, FT_UINT8, 1},   {"CollisionSubst", 413, FT_UINT8, 1},
                    {"Left", 416, FT_INT32, 4},     {"Top", 420, FT_INT32, 4},      {"Width", 424, FT_INT32, 4},
                    {"Height", 428, FT_INT32, 4},   {"Beta", 432, FT_UINT8, 1},     {"InitFn", 433, FT_UINT8, 1},
                    {"PopulateFn", 434, FT_UINT8, 1}, {"OperateFn", 435, FT_UINT8, 1}, {"ClientFn", 436, FT_UINT8, 1},
                    {"Overlay", 437, FT_UINT8, 1},  {"BlockMissile", 438, FT_UINT8, 1}, {"DrawUnder", 439, FT_UINT8, 1},
                    {"OpenWarp", 440, FT_UINT32, 4}, {"AutoMap", 444, FT_UINT32, 4}});
    return l;
  }();
  return columns;
}

const TableDeclaration& declaration() {
  // Id has no bytes in the record, so it is listed as accepted here and gets its text from
  // fill_id. With no lookups, no column depends on another table's list.
  static const TableDeclaration declared = {
      .module = "objects",
      .table = "objects",
      .record_size = 448,
      .layout = &layout(),
      .lookups = nullptr,
      .accepted_columns = {"Id"},
      .not_used_columns = {"description - not loaded", "Flicker"},
  };
  return declared;
}

// Run-wide: phase 1 runs once per run, so the records are numbered 0, 1, 2, ...
uint32_t g_next_id = 0;

// The header test must come before the increment: a call for another unlisted column would
// otherwise use up a number and leave a gap in the ids. The record index goes unused, as the
// number comes from the counter alone.
bool fill_id(const Record&, std::string_view header, uint32_t, std::string_view, std::string& cell) {
  if (header != "Id") return false;
  cell = std::to_string(g_next_id++);
  return true;
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: {
      TableCallbacks callbacks;
      callbacks.fill_unlisted_column = fill_id;
      return convert_declared(dirs, declaration(), std::move(callbacks));
    }
    // Other phases convert nothing and leave the counter alone.
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(objects, handle);
REGISTER_TURN_STATE(objects, g_next_id);
DECLARE_TABLE(objects, declaration);
