/*
 * Maps each FormulaStore value to one of the formula engine's four stores and passes the call on,
 * keeping no state here.
 */
#include "formula/formula_store.h"

#include "base/lookup_trace.h"
#include "formula/formula.h"

namespace {

formula::Store& store_of(FormulaStore store) {
  switch (store) {
    case FormulaStore::itemscode: return formula::itemscode_store();
    case FormulaStore::misscode: return formula::misscode_store();
    case FormulaStore::skillscode: return formula::skillscode_store();
    // Goes to the final return, so a value outside the enum also gets a store.
    case FormulaStore::skilldesccode: break;
  }
  return formula::skilldesccode_store();
}

}  // namespace

int load_formula_store(FormulaStore store, const RunDirs& dirs) { return formula::load_store(store_of(store), dirs); }

bool formula_store_loaded(FormulaStore store) { return store_of(store).state.loaded(); }

// The view points into the stored formula, so it is valid only until the store is cleared.
std::optional<std::string_view> formula_text_at(FormulaStore store, uint32_t offset) {
  lookup_trace::note(lookup_trace::Source::formula, static_cast<int>(store));
  return store_of(store).state.text_at(offset);
}

// Loads given out ahead stay pending; forget_ahead_jobs drops those.
void reset_formula_stores() {
  for (FormulaStore store :
       {FormulaStore::itemscode, FormulaStore::misscode, FormulaStore::skillscode, FormulaStore::skilldesccode}) {
    store_of(store).state.clear();
  }
}
