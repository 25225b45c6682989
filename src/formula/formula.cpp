#include "formula/formula.h"

#include <array>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>

#include "base/files.h"
#include "base/log.h"

namespace formula {

namespace fs = std::filesystem;

namespace {

// The operator table: tags 10 to 22 are the operators; tag 2 writes its operand enclosed in
// parentheses (see Loader::operate).
constexpr std::array<OperatorInfo, 23> kOperators = [] {
  std::array<OperatorInfo, 23> table{};
  table[2] = {"(", 50, 1};
  table[10] = {"<", 6, 2};
  table[11] = {">", 6, 2};
  table[12] = {"<=", 6, 2};
  table[13] = {">=", 6, 2};
  table[14] = {"==", 7, 2};
  table[15] = {"!=", 7, 2};
  table[16] = {"+", 4, 2};
  table[17] = {"-", 4, 2};
  table[18] = {"*", 3, 2};
  table[19] = {"/", 3, 2};
  table[20] = {"^", 9, 2};
  table[21] = {"-", 2, 1};
  table[22] = {"?:", 13, 3};
  return table;
}();
constexpr OperatorInfo kNoOperator{};
constexpr uint8_t kGroupTag = 2;

// Every error report of a store: where in the engine it was raised, then the store's file the
// message that follows is about ("itemscode.bin: ...").
void name_store_file(const StoreRules& rules) {
  log_printf("%.*s.bin: ", static_cast<int>(rules.name.size()), rules.name.data());
}
#define STORE_ERROR(rules) (LOG_ERROR_LOCATION(), name_store_file(rules))

// Appends the code bytes as "%02x " each, written in place after one resize.
void append_hex_bytes(std::string& text, std::string_view code) {
  static constexpr char kDigits[] = "0123456789abcdef";
  const size_t start = text.size();
  text.resize(start + code.size() * 3);
  char* at = text.data() + start;
  for (char c : code) {
    const auto byte = static_cast<uint8_t>(c);
    at[0] = kDigits[byte >> 4];
    at[1] = kDigits[byte & 0xF];
    at[2] = ' ';
    at += 3;
  }
}

// The code bytes as "%02x " each, with or without the closing line end.
std::string hex_bytes(std::string_view code) {
  std::string text;
  text.reserve(code.size() * 3 + 2);
  append_hex_bytes(text, code);
  return text;
}

void log_code_bytes(std::string_view code) { log_printf("%s\r\n", hex_bytes(code).c_str()); }

bool is_constant(uint8_t kind) {
  return kind == TAG_CALC || kind == TAG_INT8 || kind == TAG_INT16 || kind == TAG_INT32;
}

// Width in bytes of a constant's value.
size_t value_width(uint8_t tag) {
  switch (tag) {
    case TAG_CALC:
    case TAG_INT8: return 1;
    case TAG_INT16: return 2;
    case TAG_INT32: return 4;
    default: return 0;
  }
}

// The ending of the n-th argument's failure report: "", " 2", " 3", ...
std::string argument_suffix(size_t index) { return index == 0 ? std::string() : " " + std::to_string(index + 1); }

// The operand stack and the texts of the formula being read, shared by the loads of a thread
// (one runs at a time) and kept with their capacity from one load to the next.
struct Workspace {
  OperandStack stack;
  TextArena texts;
};
Workspace& workspace() {
  static thread_local Workspace shared;
  return shared;
}

// Reads, rebuilds and lists one formula file.
class Loader {
 public:
  explicit Loader(Store& store) : rules_(store.rules), state_(store.state) {}
  Loader(const StoreRules& rules, StoreState& state) : rules_(rules), state_(state) {}
  // Reads the store's file, rebuilds it and writes the listing.
  int run(const RunDirs& dirs);
  // Rebuilds every formula of these bytes into the store.
  int rebuild(std::string_view bytes);

 private:
  int failure_exit();
  int finish_formula();
  int operate(uint8_t tag);
  int call(const FunctionRule& function);
  int format_argument(const ArgumentRule& rule, const Operand& operand, std::string& destination);
  bool append_operand(int32_t destination, const Operand& operand, bool enclose);
  void show_code();

  const StoreRules& rules_;
  StoreState& state_;
  std::string file_;       // the whole file, when read by run
  std::string_view data_;  // the bytes being rebuilt
  size_t position_ = 0;    // next byte to read
  std::string code_;     // code bytes of the formula being read
  bool code_shown_ = false;  // a report has shown this formula's code bytes already
  OperandStack& stack_ = workspace().stack;
  TextArena& texts_ = workspace().texts;  // the texts of the formula being read
  files::OutputFile listing_;
};

int Loader::run(const RunDirs& dirs) {
  const std::string name(rules_.name);
  const fs::path bin_path = files::find_input(dirs.bin_dir, name + ".bin");
  const fs::path listing_path = fs::path(dirs.output_dir) / (name + ".txt");
  std::optional<std::string> bytes = files::read_file(bin_path);
  const bool read = bytes.has_value();
  if (read) file_ = std::move(*bytes);
  // The listing goes to a temporary that replaces an earlier listing only once the load is
  // done and the file is whole; a failed load leaves no listing of its own.
  if (!read || !listing_.open(listing_path)) {
    STORE_ERROR(rules_);
    log_printf("failed to read bin\r\n");
    return failure_exit();
  }
  if (rebuild(file_) == 0) return 0;
  const bool listed = listing_.commit(listing_text(state_));
  if (!listed) {
    LOG_FILE_ERROR("write txt file fail\r\n", listing_path.string());
    return 0;
  }
  log_printf("parsing %s.bin success with %d lines!\r\n", name.c_str(), static_cast<int>(state_.formulas().size()));
  return 1;
}

int Loader::rebuild(std::string_view bytes) {
  data_ = bytes;
  position_ = 0;
  stack_.clear();
  texts_.clear();
  while (position_ < data_.size()) {
    const auto tag = static_cast<uint8_t>(data_[position_++]);
    code_.push_back(static_cast<char>(tag));
    switch (tag) {
      case TAG_END:
        if (finish_formula() == 0) return failure_exit();
        break;
      case TAG_CALL: {
        if (position_ >= data_.size()) {
          STORE_ERROR(rules_);
          log_printf("invalid tag %x\r\n", 1U);
          return failure_exit();
        }
        const auto number = static_cast<uint8_t>(data_[position_++]);
        code_.push_back(static_cast<char>(number));
        const FunctionRule* function = nullptr;
        for (const FunctionRule& row : rules_.functions) {
          if (row.number == number) function = &row;
        }
        if (function != nullptr && stack_.size() < function->arguments.size()) {
          STORE_ERROR(rules_);
          log_printf("too few arguments for function %.*s (%u needed, %u on the stack)\r\n",
                     static_cast<int>(function->name.size()), function->name.data(),
                     static_cast<unsigned>(function->arguments.size()), static_cast<unsigned>(stack_.size()));
          return failure_exit();
        }
        if (function == nullptr || call(*function) == 0) {
          STORE_ERROR(rules_);
          log_printf("unknown tag2 %x\r\n", static_cast<unsigned>(number));
          log_code_bytes(code_);
          return failure_exit();
        }
        break;
      }
      case TAG_CALC:
      case TAG_INT8:
      case TAG_INT16:
      case TAG_INT32: {
        const size_t width = value_width(tag);
        if (data_.size() - position_ < width) {
          STORE_ERROR(rules_);
          log_printf("invalid tag %x\r\n", static_cast<unsigned>(tag));
          return failure_exit();
        }
        Operand constant;
        constant.kind = tag;
        constant.priority = 1;
        for (size_t i = 0; i < width; ++i) {
          const auto byte = static_cast<uint8_t>(data_[position_ + i]);
          constant.value |= static_cast<uint32_t>(byte) << (8 * i);
        }
        code_.append(data_.substr(position_, width));
        position_ += width;
        stack_.push(std::move(constant));
        break;
      }
      default:
        if (operate(tag) == 0) {
          STORE_ERROR(rules_);
          log_printf("proc operater %x fail\r\n", static_cast<unsigned>(tag));
          return failure_exit();
        }
        break;
    }
  }
  // An unfinished formula at the end of the file is dropped.
  stack_.clear();
  state_.build_index();
  return 1;
}

// The code bytes read so far, for the first report of a formula that is not its last: a
// formula of many faults would otherwise repeat its code once per fault, output growing with
// the square of the file.
void Loader::show_code() {
  if (code_shown_) return;
  code_shown_ = true;
  log_code_bytes(code_);
}

int Loader::failure_exit() {
  log_code_bytes(code_);
  for (int listed = 0; listed < 3 && state_.loaded(); ++listed) {
    STORE_ERROR(rules_);
    log_printf("last expression: %s\r\n", state_.formulas().back().text.c_str());
    state_.drop_last();
  }
  stack_.clear();
  listing_.discard();
  state_.build_index();
  LOG_ERROR_LOCATION();  // the message names the store's file
  log_printf("parsing %.*s.bin failed!\r\n", static_cast<int>(rules_.name.size()), rules_.name.data());
  return 0;
}

int Loader::finish_formula() {
  if (stack_.empty()) {
    STORE_ERROR(rules_);
    log_printf("end tag with no operand on the stack\r\n");
    return 0;
  }
  Operand operand = stack_.pop();
  if (!stack_.empty()) {
    show_code();
    while (!stack_.empty()) {
      STORE_ERROR(rules_);
      log_printf("invalid expression\r\n");
      operand = stack_.pop();
    }
  }
  Formula formula;
  const int32_t text = texts_.make();
  if (format_operand(rules_, operand, texts_, text) == 0) {
    STORE_ERROR(rules_);
    log_printf("save expression fail\r\n");
    return 0;
  }
  formula.text = texts_.flatten(text);
  texts_.clear();
  formula.code = std::move(code_);
  code_.clear();
  code_shown_ = false;
  state_.add(std::move(formula));
  return 1;
}

bool Loader::append_operand(int32_t destination, const Operand& operand, bool enclose) {
  if (enclose) texts_.append(destination, "(");
  if (format_operand(rules_, operand, texts_, destination) == 0) return false;
  if (enclose) texts_.append(destination, ")");
  return true;
}

int Loader::operate(uint8_t tag) {
  const OperatorInfo& op = operator_info(tag);
  if (op.priority == 255) {
    // Not an operator: reported, kept in the code bytes, and reading goes on.
    STORE_ERROR(rules_);
    log_printf("unknown tag %u\r\n", static_cast<unsigned>(tag));
    show_code();
    return 1;
  }
  const int text_size = static_cast<int>(op.text.size());
  if (stack_.size() < op.operands) {
    STORE_ERROR(rules_);
    log_printf("too few operands for operator %.*s (%u needed, %u on the stack)\r\n", text_size, op.text.data(),
               static_cast<unsigned>(op.operands), static_cast<unsigned>(stack_.size()));
    return 0;
  }
  Operand result;
  result.kind = TAG_TEXT;
  result.priority = op.priority;
  result.text = texts_.make();
  const uint8_t p = op.priority;
  if (op.operands == 1) {
    const Operand x = stack_.pop();
    bool written;
    if (tag == kGroupTag) {
      // A group: the operand in a pair of parentheses, which then stands as one term.
      written = append_operand(result.text, x, true);
      result.priority = 1;
    } else {
      texts_.append(result.text, op.text);
      written = append_operand(result.text, x, x.priority >= p);
    }
    if (!written) {
      STORE_ERROR(rules_);
      log_printf("operater %.*s fail\r\n", text_size, op.text.data());
      return 0;
    }
  } else if (op.operands == 2) {
    const Operand r = stack_.pop();
    const Operand l = stack_.pop();
    if (!append_operand(result.text, l, l.priority >= p)) {
      STORE_ERROR(rules_);
      log_printf("operater %.*s fail\r\n", text_size, op.text.data());
      return 0;
    }
    texts_.append(result.text, op.text);
    if (!append_operand(result.text, r, r.priority >= p)) {
      STORE_ERROR(rules_);
      log_printf("operater %.*s fail 2\r\n", text_size, op.text.data());
      return 0;
    }
  } else {
    const Operand e = stack_.pop();
    const Operand t = stack_.pop();
    const Operand c = stack_.pop();
    if (!append_operand(result.text, c, c.priority > 1)) {
      STORE_ERROR(rules_);
      log_printf("operater %.*s fail\r\n", text_size, op.text.data());
      return 0;
    }
    texts_.append(result.text, op.text.substr(0, 1));
    if (!append_operand(result.text, t, t.priority > 1)) {
      STORE_ERROR(rules_);
      log_printf("operater %.*s fail 2\r\n", text_size, op.text.data());
      return 0;
    }
    texts_.append(result.text, op.text.substr(1, 1));
    if (!append_operand(result.text, e, e.priority > 1)) {
      STORE_ERROR(rules_);
      log_printf("operater %s fail 3\r\n", ":");
      return 0;
    }
  }
  stack_.push(std::move(result));
  return 1;
}

int Loader::call(const FunctionRule& function) {
  const size_t count = function.arguments.size();
  std::vector<Operand> arguments(count);
  for (size_t i = count; i > 0; --i) arguments[i - 1] = stack_.pop();
  Operand result;
  result.kind = TAG_TEXT;
  result.priority = 1;
  result.text = texts_.make();
  texts_.append(result.text, function.name);
  texts_.append(result.text, "(");
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) texts_.append(result.text, function.separator);
    std::string argument;
    if (format_argument(function.arguments[i], arguments[i], argument) == 1) {
      texts_.append(result.text, argument);
    } else if (format_operand(rules_, arguments[i], texts_, result.text) == 0) {
      STORE_ERROR(rules_);
      log_printf("operater %.*s fail%s\r\n", static_cast<int>(function.separator.size()), function.separator.data(),
                 argument_suffix(i).c_str());
      return 0;
    }
  }
  texts_.append(result.text, ")");
  stack_.push(std::move(result));
  return 1;
}

int Loader::format_argument(const ArgumentRule& rule, const Operand& operand, std::string& destination) {
  if (rule.lookup == Lookup::plain) return 0;
  if (!is_constant(operand.kind) || (rule.narrow && operand.kind == TAG_CALC)) {
    STORE_ERROR(rules_);
    const int size = static_cast<int>(rule.refused.size());
    if (rule.refused_shows_kind) {
      log_printf("%.*s-%x\r\n", size, rule.refused.data(), static_cast<unsigned>(operand.kind));
    } else {
      log_printf("%.*s\r\n", size, rule.refused.data());
    }
    if (rule.refused_shows_code) show_code();
    return 0;
  }
  const uint32_t value = operand.value;
  std::optional<std::string_view> text;
  if (rule.lookup == Lookup::stat_mode) {
    static constexpr std::string_view kModes[] = {"accr", "base", "mod"};
    if (value < std::size(kModes)) text = kModes[value];
  } else {
    text = code_list(rule.list).at(value);
  }
  if (!text) {
    STORE_ERROR(rules_);
    log_printf("%.*s%u\r\n", static_cast<int>(rule.unresolved.size()), rule.unresolved.data(), value);
    if (rule.unresolved_shows_code) show_code();
    return 0;
  }
  if (rule.lookup == Lookup::quoted_entry) {
    destination += '\'';
    destination += *text;
    destination += '\'';
  } else {
    destination += *text;
  }
  return 1;
}

}  // namespace

const OperatorInfo& operator_info(uint8_t tag) { return tag < kOperators.size() ? kOperators[tag] : kNoOperator; }

FunctionRule plain_function(uint8_t number, std::string_view name) { return {number, name, ",", {{}, {}}}; }

std::optional<std::string_view> StoreState::text_at(uint32_t offset) const {
  if (offset == 0xFFFFFFFFU) return std::nullopt;
  const auto found = by_offset_.find(offset);
  if (found == by_offset_.end()) return std::nullopt;
  return std::string_view(formulas_[found->second].text);
}

void StoreState::clear() {
  formulas_.clear();
  by_offset_.clear();
}

void StoreState::build_index() {
  by_offset_.clear();
  by_offset_.reserve(formulas_.size());
  uint64_t offset = 0;
  for (size_t k = 0; k < formulas_.size(); ++k) {
    // Offsets are 32-bit in the tables; a formula past that range cannot be referred to.
    if (offset >= 0xFFFFFFFFU) break;
    by_offset_.emplace(static_cast<uint32_t>(offset), k);
    offset += formulas_[k].code.size();
  }
}

std::string listing_text(const StoreState& state) {
  std::string text;
  const std::vector<Formula>& formulas = state.formulas();
  for (size_t k = 0; k < formulas.size(); ++k) {
    text += std::to_string(k);
    text += '\t';
    text += formulas[k].text;
    text += "\r\n\t";
    append_hex_bytes(text, formulas[k].code);
    text += "\r\n";
  }
  return text;
}

int format_operand(const StoreRules& rules, const Operand& operand, TextArena& texts, int32_t destination) {
  switch (operand.kind) {
    case TAG_CALC: {
      const std::optional<std::string_view> calc = code_list(rules.calc_list).at(operand.value);
      if (!calc) {
        STORE_ERROR(rules);
        log_printf("%.*s\r\n", static_cast<int>(rules.calc_missing.size()), rules.calc_missing.data());
        return 0;
      }
      texts.append(destination, *calc);
      return 1;
    }
    case TAG_INT8:
      texts.append(destination, std::to_string(static_cast<int8_t>(operand.value)));
      return 1;
    case TAG_INT16:
      texts.append(destination, std::to_string(static_cast<int16_t>(operand.value)));
      return 1;
    case TAG_INT32:
      texts.append(destination, std::to_string(static_cast<int32_t>(operand.value)));
      return 1;
    case TAG_TEXT:
      texts.append_text(destination, operand.text);
      return 1;
    default:
      STORE_ERROR(rules);
      log_printf("unknown binary\r\n");
      return 0;
  }
}

namespace {

// A load given out ahead: what it made waits here until the store's own load takes it.
struct AheadLoad {
  StoreState state;
  release::AheadWork work;
};

// The driver's: the loads given out and not taken yet.
std::map<const Store*, std::shared_ptr<AheadLoad>>& ahead_loads() {
  static std::map<const Store*, std::shared_ptr<AheadLoad>> loads;
  return loads;
}

// Gives out the loads of the stores not loaded yet but the one being loaded.
void load_others_ahead(const Store& loading, const RunDirs& dirs, release::AheadRunner& runner) {
  for (Store* store : {&itemscode_store(), &misscode_store(), &skillscode_store(), &skilldesccode_store()}) {
    if (store == &loading || store->state.loaded() || ahead_loads().count(store) != 0) continue;
    auto load = std::make_shared<AheadLoad>();
    ahead_loads()[store] = load;
    runner.give([store, load, dirs] {
      load->work.run([&] {
        Loader loader(store->rules, load->state);
        return loader.run(dirs);
      });
    });
  }
}

// The result of the store's load done ahead, its state moved into the store; nothing when the
// load is to be done here.
std::optional<int> take_ahead(Store& store) {
  const auto found = ahead_loads().find(&store);
  if (found == ahead_loads().end()) return std::nullopt;
  const std::shared_ptr<AheadLoad> load = std::move(found->second);
  ahead_loads().erase(found);
  const std::optional<int> result = load->work.take();
  if (result) store.state = std::move(load->state);
  return result;
}

}  // namespace

void forget_ahead_jobs() {
  for (auto& [store, load] : ahead_loads()) load->work.cancel();
  ahead_loads().clear();
}

int load_store(Store& store, const RunDirs& dirs) {
  if (store.state.loaded()) return 1;
  log_printf("start parsing %.*s.bin\r\n", static_cast<int>(store.rules.name.size()), store.rules.name.data());
  // The lists every store's lookups read.
  for (std::string_view dependency : {"skills", "skillcalc", "itemstatcost", "missiles", "misscalc"}) {
    run_dependency(dependency);
  }
  if (release::AheadRunner* runner = release::ahead_runner()) {
    load_others_ahead(store, dirs, *runner);
    if (const std::optional<int> result = take_ahead(store)) return *result;
  }
  store.state.clear();
  Loader loader(store);
  return loader.run(dirs);
}

int rebuild_store(Store& store, std::string_view bytes) {
  store.state.clear();
  Loader loader(store);
  return loader.rebuild(bytes);
}

}  // namespace formula
