// superuniques: the named unique monsters, one record per monster. Name is a string index,
// Class a monster class (the monster key list), MonSound a sound set (monsounds list) and
// TC/TC(N)/TC(H) treasure classes. The compiled table keeps no key column, so every record
// gets the key "su" + its position; the keys form the superuniques list that monpreset reads.
#include "base/registry.h"
#include "engine/conversion.h"
#include "engine/module_kit.h"
#include "lookups/declaration.h"
#include "lookups/strings.h"
#include "tables/monster_support.h"

namespace {

constexpr int32_t kRecordSize = 52;

const Layout& layout() {
  static const Layout columns = {
      {"Name", 2, FT_UINT16, 2},      {"Class", 4, FT_UINT32, 4},     {"hcIdx", 8, FT_UINT32, 4},
      {"Mod1", 12, FT_UINT32, 4},     {"Mod2", 16, FT_UINT32, 4},     {"Mod3", 20, FT_UINT32, 4},
      {"MonSound", 24, FT_UINT32, 4}, {"MinGrp", 28, FT_UINT32, 4},   {"MaxGrp", 32, FT_UINT32, 4},
      {"AutoPos", 36, FT_UINT8, 1},   {"EClass", 37, FT_UINT8, 1},    {"Stacks", 38, FT_UINT8, 1},
      {"Replaceable", 39, FT_UINT8, 1}, {"Utrans", 40, FT_UINT8, 1},  {"Utrans(N)", 41, FT_UINT8, 1},
      {"Utrans(H)", 42, FT_UINT8, 1}, {"TC", 44, FT_UINT16, 2},       {"TC(N)", 46, FT_UINT16, 2},
      {"TC(H)", 48, FT_UINT16, 2},
  };
  return columns;
}

// Phase 1: the Name column carries the key ("su" + the keys collected so far) into the list.
bool collect_key(const Record&, std::string& cell) {
  CodeList& list = code_list(List::superuniques);
  cell = generated_key("su", list.count());
  list.append(cell);
  return true;
}

bool fill_key(const Record&, std::string_view header, uint32_t record_index, std::string_view, std::string& cell) {
  if (header == "*eol") return zero_cell(cell);
  if (header != "Superunique") return false;
  cell = generated_key("su", record_index);
  return true;
}

// Name is a string key, else the record's own key (written by resolve below).
const LookupColumns kLookups = LookupColumns(layout())
                                   .codes(List::monstats, {"Class"})
                                   .codes(List::monsounds, {"MonSound"})
                                   .treasure_classes({"TC", "TC(N)", "TC(H)"})
                                   .by_module(LookupKind::item_name, {"Name"});

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "superuniques",
      .table = "superuniques",
      .record_size = kRecordSize,
      .layout = &layout(),
      .lookups = &kLookups,
      .accepted_columns = {"Superunique", "*eol"},
      .provides = {{List::superuniques, "Superunique", ListCodes::generated}},
  };
  return declared;
}

// Name cells written in phase 5 so far: the position of the record whose Name is being
// resolved (phase 1 counts its keys the same way).
uint32_t g_names_written = 0;

CellHandler resolve(std::string_view header) {
  if (header == "Name") {
    return cell_of([](const Record& record, std::string& cell) {
      // A name index that gives no string keeps the record's own key.
      const auto key = string_key_at(record.u16(2), "dummy");
      cell = key ? std::string(*key) : generated_key("su", g_names_written);
      ++g_names_written;
      return true;
    });
  }
  return declaration().lookups->handler(header);
}

int handle(const RunDirs& dirs, int phase) {
  // Phase 1 collects the list: its callbacks start the list again.
  const TableDeclaration& table = declaration();
  TableCallbacks callbacks = phase == 1 ? PROVIDER_CALLBACKS(List::superuniques) : TableCallbacks{};
  switch (phase) {
    case 1:
      run_dependency("string");
      callbacks.override_column = one_column("Name", collect_key);
      return convert_declared(dirs, table, std::move(callbacks));
    case 2:
      run_dependency("string");
      run_dependency("monstats");
      run_dependency("monsounds");
      run_dependency("treasureclassex");
      return 1;
    case 5:
      g_names_written = 0;
      callbacks.override_column = resolve;
      callbacks.fill_unlisted_column = fill_key;
      return convert_declared(dirs, table, std::move(callbacks));
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(superuniques, handle);
DECLARE_TABLE(superuniques, declaration);
