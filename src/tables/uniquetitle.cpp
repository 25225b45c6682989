// uniquetitle: the titles of unique monsters, one string index per record; an index that gives
// no key leaves the cell empty. The template column "Namco" keeps the template's text or, when
// empty, gets "ut" + a run-wide count of the rows met.
#include "base/registry.h"
#include "engine/module_kit.h"
#include "tables/name_parts.h"

namespace {

const NamePartRules kRules = {"uniquetitle", std::nullopt, ""};

const TableDeclaration& declaration() {
  static const TableDeclaration declared = name_part_declaration(kRules, {"Namco"});
  return declared;
}

uint32_t g_rows_met = 0;  // "Namco" rows met by this module in the run

bool fill_namco(const Record&, std::string_view header, uint32_t, std::string_view template_cell, std::string& cell) {
  if (header != "Namco") return false;
  const uint32_t row = g_rows_met++;
  if (!template_cell.empty()) {
    cell.assign(template_cell);
  } else {
    cell = generated_key("ut", row);
  }
  return true;
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 5: return convert_name_parts(dirs, declaration(), kRules, fill_namco);
    default: return handle_name_parts(dirs, phase, declaration(), kRules);
  }
}

}  // namespace

DECLARE_TABLE(uniquetitle, declaration);
REGISTER_MODULE(uniquetitle, handle);
REGISTER_TURN_STATE(uniquetitle, g_rows_met);
