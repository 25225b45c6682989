// Fuzzes the formula loader: the input is a whole compiled formula file, rebuilt by each of the
// four stores (with their function tables) from memory, as they rebuild the file they read,
// listed, and then looked up at every offset. The lists the stores' calc and argument lookups
// read hold a few entries, so that lookups can resolve.
#include <cstdint>
#include <filesystem>
#include <string>

#include "formula/formula.h"
#include "formula/formula_store.h"
#include "fuzz_kit.h"
#include "lookups/code_list.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kStoreNames[] = {"itemscode", "misscode", "skillscode", "skilldesccode"};
constexpr FormulaStore kStores[] = {FormulaStore::itemscode, FormulaStore::misscode, FormulaStore::skillscode,
                                    FormulaStore::skilldesccode};
formula::Store& (*const kStoreStates[])() = {formula::itemscode_store, formula::misscode_store,
                                              formula::skillscode_store, formula::skilldesccode_store};

void fill_list(List list, std::initializer_list<const char*> entries) {
  CodeList& codes = code_list(list);
  codes.allocate(static_cast<uint32_t>(entries.size()));
  for (const char* entry : entries) codes.append(entry);
}

void make_seeds(const fs::path& dir, const fs::path& examples) {
  for (const char* name : kStoreNames) {
    fuzz_kit::write_seed(dir, name, fuzz_kit::read_file(examples / "bin" / (std::string(name) + ".bin")));
  }
  // Calls of every function number with constant and calc arguments, and a deep nesting.
  const std::string calls = std::string("\x07\x01\x07\x00\x01\x03\x00\x04\x02\x04\x01\x01\x04\x00"
                                        "\x07\x01\x07\x02\x07\x00\x01\x06\x00\x07\x03\x07\x01\x01\x05\x00",
                                        30);
  fuzz_kit::write_seed(dir, "calls", calls);
  std::string nested = "\x07\x01";
  nested += std::string(200, '\x15');
  nested += '\0';
  fuzz_kit::write_seed(dir, "nested", nested);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_kit::initialize(make_seeds);
  fill_list(List::skills, {"Attack", "Kick", "Throw", "Unsummon"});
  fill_list(List::skillcalc, {"ln12", "ln34", "dm56", "par1"});
  fill_list(List::itemstatcost, {"strength", "energy", "dexterity", "vitality"});
  fill_list(List::missiles, {"arrow", "bolt", "spike", "moon"});
  fill_list(List::misscalc, {"mln1", "mdm2", "mpar", "msrt"});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  for (size_t k = 0; k < std::size(kStores); ++k) {
    formula::Store& store = kStoreStates[k]();
    formula::rebuild_store(store, file);
    // The stored formulas keep their code bytes as read: back to back they begin the file.
    std::string codes;
    for (const formula::Formula& formula : store.state.formulas()) codes += formula.code;
    if (file.substr(0, codes.size()) != codes) __builtin_trap();
    if (formula::listing_text(store.state).empty() == store.state.loaded()) __builtin_trap();
    for (uint32_t offset = 0; offset <= size; ++offset) {
      const auto text = formula_text_at(kStores[k], offset);
      if (text && text->size() > 64 * (size + 1)) __builtin_trap();  // text grows linearly with the code
    }
    formula_text_at(kStores[k], 0xFFFFFFFFU);
  }
  // Nothing stays allocated from one input to the next (libFuzzer runs an input again to look
  // for a leak when it does).
  reset_formula_stores();
  return 0;
}
