// monplace: the placements of monster groups. A record is the placement's Id; the "code" column
// gets the generated key "me" + Id, and the list holds that key at entry Id.
#include "base/registry.h"
#include "engine/conversion.h"
#include "engine/module_kit.h"
#include "lookups/declaration.h"
#include "lookups/key_table.h"

namespace {

const Layout& layout() {
  static const Layout columns = {{"Id", 0, FT_UINT16, 2}};
  return columns;
}

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "monplace",
      .table = "monplace",
      .record_size = 2,
      .layout = &layout(),
      .lookups = nullptr,
      .accepted_columns = {"code"},
      .provides = {{List::monplace, "code", ListCodes::generated}},
  };
  return declared;
}

bool collect_placement(const Record& record, std::string_view header, uint32_t, std::string_view,
                       std::string& cell) {
  if (header != "code") return false;
  const uint16_t id = record.u16(0);
  cell = generated_key("me", id);
  code_list(List::monplace).place(id, cell);
  return true;
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: {
      TableCallbacks callbacks = PROVIDER_CALLBACKS(List::monplace);
      callbacks.fill_unlisted_column = collect_placement;
      return convert_declared(dirs, declaration(), std::move(callbacks));
    }
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(monplace, handle);
DECLARE_TABLE(monplace, declaration);
