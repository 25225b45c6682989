// events: the events that can trigger an item or state effect. A record is the event's number;
// the "event" cell and the list entry are the generated key "ev" + that number (so 0 is "ev0").
#include "base/registry.h"
#include "engine/conversion.h"
#include "engine/module_kit.h"
#include "lookups/key_table.h"

namespace {

const Layout& layout() {
  static const Layout columns = {{"event", 0, FT_UINT16, 2}};
  return columns;
}

bool collect_event(const Record& record, std::string& cell) {
  cell = generated_key("ev", record.u16(0));
  code_list(List::events).append(cell);
  return true;
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: {
      TableCallbacks callbacks = PROVIDER_CALLBACKS(List::events);
      callbacks.override_column = one_column("event", collect_event);
      callbacks.not_used_columns = {"*desc"};
      return convert_table(dirs, "events", 2, layout(), &callbacks);
    }
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(events, handle);
