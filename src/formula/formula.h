// The formula engine shared by the four formula stores (itemscode, misscode, skillscode,
// skilldesccode). A compiled formula file holds formulas back to back, each a postfix sequence
// of tokens ending in TAG_END; the engine rebuilds every formula as infix text, writes the
// listing of the file into the output directory and answers which formula starts at a byte
// offset. What differs between the stores (file name, calc list, function table, argument
// lookups and the wording of their messages) is given to the engine as a StoreRules.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/registry.h"
#include "base/release.h"
#include "formula/operand_stack.h"
#include "lookups/code_list.h"

namespace formula {

// One row of the operator table, indexed by tag. Priority 255 marks a tag that is no
// operator; a lower priority binds more tightly.
struct OperatorInfo {
  std::string_view text;
  uint8_t priority = 255;
  uint8_t operands = 0;  // 1 prefix, 2 infix, 3 the conditional
};
// Tags 23 and above are outside the table and give priority 255.
const OperatorInfo& operator_info(uint8_t tag);

// How a function argument is written when it is a constant.
enum class Lookup {
  plain,          // as any operand (format_operand)
  quoted_entry,   // the entry of a code list in single quotes: a stat, skill or missile key
  entry,          // the entry of a code list as it is: a calc code
  stat_mode,      // 0 "accr", 1 "base", 2 "mod"
};

// One argument of a function. A refused operand (not a constant, or a TAG_CALC where the
// argument is narrow) and a value that does not resolve are reported with the store's wording,
// then the argument is written by format_operand.
struct ArgumentRule {
  Lookup lookup = Lookup::plain;
  List list = List::skills;          // for quoted_entry and entry
  bool narrow = false;               // refuses a TAG_CALC operand
  std::string_view refused;          // message for a refused operand, without its line end
  bool refused_shows_kind = false;   // the message goes on with "-%x" and the operand's kind
  bool refused_shows_code = false;   // the code bytes of the formula follow the message
  std::string_view unresolved;       // message for an unresolved value, followed by "%u"
  bool unresolved_shows_code = false;
};

struct FunctionRule {
  uint8_t number = 0;
  std::string_view name;
  std::string_view separator;
  std::vector<ArgumentRule> arguments;  // the topmost operands, the last one on top
};

// A function of two plain arguments joined by "," (min, max, rand).
FunctionRule plain_function(uint8_t number, std::string_view name);

struct StoreRules {
  std::string_view name;          // file names "<name>.bin" and "<name>.txt"; error reports name the .bin
  List calc_list;                 // list of TAG_CALC operands
  std::string_view calc_missing;  // message when a calc value is not in that list
  std::vector<FunctionRule> functions;
};

// One stored formula: its text and its code bytes exactly as read, end tag included.
struct Formula {
  std::string text;
  std::string code;
};

// The formulas of one store in file order, with the offset at which each one starts.
class StoreState {
 public:
  bool loaded() const { return !formulas_.empty(); }
  const std::vector<Formula>& formulas() const { return formulas_; }
  // The text of the formula that starts at this offset; 0xFFFFFFFF and any offset that is not
  // the start of a stored formula give nothing. Constant time.
  std::optional<std::string_view> text_at(uint32_t offset) const;

  void clear();
  void add(Formula formula) { formulas_.push_back(std::move(formula)); }
  // Drops the newest formula.
  void drop_last() { formulas_.pop_back(); }
  // Maps each formula's offset (the sum of the code lengths before it) to the formula.
  void build_index();

 private:
  std::vector<Formula> formulas_;
  std::unordered_map<uint32_t, size_t> by_offset_;
};

struct Store {
  const StoreRules& rules;
  StoreState state;
};

// Loads the store's file unless it already holds formulas: runs the stores' dependencies,
// rebuilds every formula and writes the listing. 1 on success, 0 when the load failed. A load
// given out ahead (ahead_job) is waited for and taken instead (or done here when no thread has
// started it).
int load_store(Store& store, const RunDirs& dirs);

// Loading ahead: while the run has worker threads, the first load that has made the lists
// every store's lookups read (after its dependencies) gives the other stores' loads out ahead
// (release::AheadRunner), each into a state of its own; the store's own load later takes the
// result at its place in the run. Forgets the loads given out (a job not started then does
// nothing): when the walk ends.
void forget_ahead_jobs();

// Rebuilds every formula of a compiled formula file, given as its bytes, into the store (emptied
// first): what load_store does once it has read the file, without the dependencies, the file
// and the listing. 1 when the whole file was read, 0 after the reports of a formula that cannot
// be rebuilt.
int rebuild_store(Store& store, std::string_view bytes);

// The listing of a store's formulas, as load_store writes it: per formula its number and text,
// then its code bytes in hexadecimal.
std::string listing_text(const StoreState& state);

// Appends one operand as text: a calc reference as its calc code, a constant as a signed
// number, rebuilt text as it is. 0 (after an error report) when it cannot be written.
int format_operand(const StoreRules& rules, const Operand& operand, TextArena& texts, int32_t destination);

// The four stores, each defined in its own source file.
Store& itemscode_store();
Store& misscode_store();
Store& skillscode_store();
Store& skilldesccode_store();

}  // namespace formula
