#include "formula/formula_store.h"

#include "driver/log.h"

// Placeholder until the formula stores are built: a load fails, nothing resolves.
int load_formula_store(FormulaStore, const RunDirs&) {
  LOG_ERROR_LOCATION();
  log_printf("formula stores are not available in this build\r\n");
  return 0;
}
std::optional<std::string_view> formula_text_at(FormulaStore, uint32_t) { return std::nullopt; }
