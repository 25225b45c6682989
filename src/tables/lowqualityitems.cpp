// lowqualityitems: the name parts of low-quality items ("Crude", "Cracked" ...), one 34-byte
// name per record, converted once in phase 1. A record without a name gets the generated key
// "li" + its row position, counted by a run-wide counter that every row advances.
#include "base/registry.h"
#include "engine/module_kit.h"
#include "lookups/declaration.h"

namespace {

constexpr int32_t kRecordSize = 34;

uint32_t g_rows_met = 0;  // rows met by this module in the run

const Layout& layout() {
  static const Layout columns = {{"Name", 0, FT_STRING, 34}};
  return columns;
}

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "lowqualityitems",
      .table = "lowqualityitems",
      .record_size = kRecordSize,
      .layout = &layout(),
  };
  return declared;
}

bool fill_name(const Record& record, std::string& cell) {
  const uint32_t row = g_rows_met++;
  if (!record.text(0, kRecordSize).empty()) return false;
  cell = generated_key("li", row);
  return true;
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: {
      TableCallbacks callbacks;
      callbacks.override_column = one_column("Name", fill_name);
      return convert_declared(dirs, declaration(), std::move(callbacks));
    }
    default: return 1;
  }
}

}  // namespace

DECLARE_TABLE(lowqualityitems, declaration);
REGISTER_MODULE(lowqualityitems, handle);
REGISTER_TURN_STATE(lowqualityitems, g_rows_met);
