// books: the spell books and their scrolls (Town Portal, Identify ...): name, icon, the skills
// the scroll and the book cast, costs and the two item codes. Converted in phase 5 only, with
// the name's string key and the skills resolved. "Namco" is always "bk" + the record position
// and "Completed" always "1".
#include "base/registry.h"
#include "engine/module_kit.h"
#include "lookups/declaration.h"
#include "tables/lookup_columns.h"
#include "tables/item_refs.h"

namespace {

constexpr int32_t kRecordSize = 32;

const Layout& layout() {
  static const Layout columns = {
      {"Name", 0, FT_UINT16, 2},           {"SpellIcon", 2, FT_INT8, 1},          {"pSpell", 4, FT_UINT32, 4},
      {"ScrollSkill", 8, FT_UINT32, 4},    {"BookSkill", 12, FT_UINT32, 4},       {"BaseCost", 16, FT_UINT32, 4},
      {"CostPerCharge", 20, FT_UINT32, 4}, {"ScrollSpellCode", 24, FT_STRING, 4}, {"BookSpellCode", 28, FT_STRING, 4},
  };
  return columns;
}

const LookupColumns kLookups = {
    string_key_column("Name", 0, FT_UINT16),
    list_column("ScrollSkill", 8, FT_UINT32, List::skills),
    list_column("BookSkill", 12, FT_UINT32, List::skills),
};

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "books",
      .table = "books",
      .record_size = kRecordSize,
      .layout = &layout(),
      .lookups = &kLookups,
      .accepted_columns = {"Completed", "Namco"},
  };
  return declared;
}

bool write_completed(const Record&, std::string_view header, uint32_t, std::string_view, std::string& cell) {
  if (header != "Completed") return false;
  cell.assign(1, '1');
  return true;
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 2: run_dependencies({"string", "skills"}); return 1;
    case 5: {
      TableCallbacks callbacks;
      callbacks.override_column = resolved_by(*declaration().lookups);
      callbacks.fill_unlisted_column =
          fill_columns({record_index_key("Namco", "bk", KeySource::always), write_completed});
      return convert_declared(dirs, declaration(), std::move(callbacks));
    }
    default: return 1;
  }
}

}  // namespace

DECLARE_TABLE(books, declaration);
REGISTER_MODULE(books, handle);
