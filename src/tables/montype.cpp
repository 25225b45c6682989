// montype: the monster types, one record per type. The compiled table keeps no type name, so
// every record gets the key "mt" + its position; the keys form the montype list that monstats
// and monumod refer to. equiv1-equiv3 name broader types by position, strsing/strplur are
// string indexes of the type's singular and plural names.
#include "base/registry.h"
#include "engine/conversion.h"
#include "engine/module_kit.h"
#include "tables/monster_support.h"

namespace {

constexpr int32_t kRecordSize = 12;

const Layout& layout() {
  static const Layout columns = {
      {"equiv1", 2, FT_UINT16, 2}, {"equiv2", 4, FT_UINT16, 2},  {"equiv3", 6, FT_UINT16, 2},
      {"strsing", 8, FT_UINT16, 2}, {"strplur", 10, FT_UINT16, 2},
  };
  return columns;
}

const LookupColumns kLookups = {
    list_column("equiv1", 2, FT_UINT16, List::montype), list_column("equiv2", 4, FT_UINT16, List::montype),
    list_column("equiv3", 6, FT_UINT16, List::montype), string_key_column("strsing", 8, FT_UINT16),
    string_key_column("strplur", 10, FT_UINT16),
};

int handle(const RunDirs& dirs, int phase) {
  // Phase 1 collects the list: its callbacks start the list again.
  TableCallbacks callbacks = phase == 1 ? PROVIDER_CALLBACKS(List::montype) : TableCallbacks{};
  callbacks.accepted_columns = {"type", "*eol"};
  switch (phase) {
    case 1:
      callbacks.fill_unlisted_column = position_keys("type", "mt", "*eol", &code_list(List::montype));
      return convert_table(dirs, "montype", kRecordSize, layout(), &callbacks);
    case 2:
      run_dependency("string");
      run_dependency("montype");
      return 1;
    case 5:
      if (copy_text_table(dirs, "monname") == 0) return 0;
      callbacks.override_column = resolved_by(kLookups);
      callbacks.fill_unlisted_column = position_keys("type", "mt", "*eol");
      return convert_table(dirs, "montype", kRecordSize, layout(), &callbacks);
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(montype, handle);
