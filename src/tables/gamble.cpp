// gamble: the item codes a vendor offers for gambling. "name" repeats the record's code.
#include "base/registry.h"
#include "engine/module_kit.h"

namespace {

constexpr uint32_t kCodeWidth = 12;

const Layout& layout() {
  static const Layout columns = {{"code", 0, FT_STRING, kCodeWidth}};
  return columns;
}

bool fill_name(const Record& record, std::string_view header, uint32_t, std::string_view, std::string& cell) {
  if (header != "name") return false;
  cell.assign(record.text(0, kCodeWidth));
  return true;
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: return convert_with_text_column(dirs, "gamble", 12, layout(), "name", fill_name);
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(gamble, handle);
