// events: the events that can trigger an item or state effect. A record is the event's number;
// the "event" cell and the list entry are the generated key "ev" + that number (so 0 is "ev0").
#include "base/registry.h"
#include "engine/conversion.h"
#include "engine/module_kit.h"
#include "lookups/declaration.h"
#include "lookups/key_table.h"

namespace {

const Layout& layout() {
  static const Layout columns = {{"event", 0, FT_UINT16, 2}};
  return columns;
}

constexpr std::string_view kKeyPrefix = "ev";

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "events",
      .table = "events",
      .record_size = 2,
      .layout = &layout(),
      .lookups = nullptr,
      .not_used_columns = {"*desc"},
      .provides = {{List::events, "event", ListCodes::generated, true, kKeyPrefix}},
  };
  return declared;
}

bool collect_event(const Record& record, std::string& cell) {
  cell = generated_key(kKeyPrefix, record.u16(0));
  code_list(List::events).append(cell);
  return true;
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: {
      const TableDeclaration& table = declaration();
      TableCallbacks callbacks = PROVIDER_CALLBACKS(List::events);
      callbacks.override_column = one_column(table.provides[0].column, collect_event);
      return convert_declared(dirs, table, std::move(callbacks));
    }
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(events, handle);
DECLARE_TABLE(events, declaration);
