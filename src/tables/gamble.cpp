// gamble: the item codes a vendor offers for gambling. "name" repeats the record's code.
#include "base/registry.h"
#include "engine/module_kit.h"
#include "lookups/declaration.h"

namespace {

// The code field takes up the whole 12-byte record, so this width and record_size in the
// declaration have to change together.
constexpr uint32_t kCodeWidth = 12;

const Layout& layout() {
  static const Layout columns = {{"code", 0, FT_STRING, kCodeWidth}};
  return columns;
}

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "gamble",
      .table = "gamble",
      .record_size = 12,
      .layout = &layout(),
      .accepted_columns = {"name"},
  };
  return declared;
}

// Claims "name" alone and returns false with the cell untouched for other headers. The text comes
// from offset 0 with the same width as the code column, so both cells show the same field.
bool fill_name(const Record& record, std::string_view header, uint32_t, std::string_view, std::string& cell) {
  if (header != "name") return false;
  cell.assign(record.text(0, kCodeWidth));
  return true;
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: {
      TableCallbacks callbacks;
      callbacks.fill_unlisted_column = fill_name;
      return convert_declared(dirs, declaration(), std::move(callbacks));
    }
    default: return 1;
  }
}

}  // namespace

DECLARE_TABLE(gamble, declaration);
REGISTER_MODULE(gamble, handle);
