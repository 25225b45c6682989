// monai: the monster AI kinds. A record is the AI's Index; the "AI" column gets the generated key
// "ma" + Index, and the list holds that key at entry Index.
#include "base/registry.h"
#include "engine/conversion.h"
#include "engine/module_kit.h"
#include "lookups/declaration.h"
#include "lookups/key_table.h"

namespace {

const Layout& layout() {
  static const Layout columns = {{"Index", 0, FT_UINT16, 2}};
  return columns;
}

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "monai",
      .table = "monai",
      .record_size = 2,
      .layout = &layout(),
      .lookups = nullptr,
      .accepted_columns = {"AI", kAllNames},
      .provides = {{List::monai, "AI", ListCodes::generated}},
  };
  return declared;
}

bool collect_ai(const Record& record, std::string_view header, uint32_t, std::string_view, std::string& cell) {
  if (header != "AI") return false;
  const uint16_t index = record.u16(0);
  cell = generated_key("ma", index);
  code_list(List::monai).place(index, cell);
  return true;
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: {
      TableCallbacks callbacks = PROVIDER_CALLBACKS(List::monai);
      callbacks.fill_unlisted_column = collect_ai;
      return convert_declared(dirs, declaration(), std::move(callbacks));
    }
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(monai, handle);
DECLARE_TABLE(monai, declaration);
