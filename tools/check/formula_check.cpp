/*
 * Reads a formula by recursive descent, straight from its characters, and stops at the first
 * fault, which it words with the character's position. Operators are handled by priority in one
 * loop, while names are checked through a callback and functions against the store's rules. The
 * same pass can write the canonical form as it goes. Both entry points at the end run a fresh
 * parser over one text: one returns the fault, the other keeps the written form.
 */
#include "formula_check.h"

#include <cctype>
#include <cstdio>
#include <optional>

namespace check {

namespace {

// Binary operators by priority, as the writer's operator table has them (a lower priority binds
// more tightly); "?:" is the conditional, 13.
struct Binary {
  std::string_view text;
  int priority;
};
// The first entry that matches the text wins, so the two-character operators have to come before
// "<" and ">". Otherwise a<=b would be read as "<" followed by a stray "=".
constexpr Binary kBinaries[] = {{"<=", 6}, {">=", 6}, {"==", 7}, {"!=", 7}, {"<", 6}, {">", 6},
                                {"+", 4},  {"-", 4},  {"*", 3},  {"/", 3},  {"^", 9}};
// As a limit it lies above every priority in kBinaries, so an expression read with it takes all
// the operators as well as "?:".
constexpr int kConditional = 13;

// The cast matters: passing a negative char to isalpha or isalnum is undefined, and bytes above
// 127 can be negative.
bool is_name_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_'; }
bool is_name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Good for one run, since position and fault are not reset. The text, the rules and the callback
// are held by view or reference and must outlive the parser.
class Parser {
 public:
  // With `out`, the formula is also written there in its canonical form.
  Parser(std::string_view text, const formula::StoreRules& rules, const HasEntry& has, std::string* out = nullptr)
      : text_(text), rules_(rules), has_(has), out_(out) {}

  // Returns an empty string when the whole text is one formula, else the fault. Text left over is
  // a fault too: "1 2" gives "at character 3: expected an operator".
  std::string run() {
    skip_spaces();
    if (at_end()) return fault("an empty formula");
    if (!expression(kConditional)) return fault_;
    skip_spaces();
    if (!at_end()) return fault(expected("an operator"));
    return {};
  }

 private:
  bool at_end() const { return position_ >= text_.size(); }
  // The '\0' at the end is no digit, name character or operator, so the scanning loops stop there
  // without a check of their own.
  char peek() const { return at_end() ? '\0' : text_[position_]; }
  void skip_spaces() {
    while (!at_end() && (text_[position_] == ' ' || text_[position_] == '\t')) ++position_;
  }
  // Spaces are skipped even when the token does not match, so a fault worded afterwards points at
  // the next real character.
  bool take(std::string_view token) {
    skip_spaces();
    if (text_.substr(position_, token.size()) != token) return false;
    position_ += token.size();
    return true;
  }
  // "at character N: expected X" (N counted from 1), or "at the end: expected X".
  std::string expected(std::string_view what) const {
    std::string where = at_end() ? std::string("at the end") : "at character " + std::to_string(position_ + 1);
    return where + ": expected " + std::string(what);
  }
  std::string fault(std::string text) {
    fault_ = std::move(text);
    return fault_;
  }
  // Returns false so that a caller can record the fault and give up in one statement.
  bool fail(std::string text) {
    fault(std::move(text));
    return false;
  }
  // The canonical form: the tokens without spaces, each operation in one pair of parentheses
  // (put around its first operand once the operator is read), the text's own parentheses left out.
  void emit(std::string_view token) {
    if (out_ != nullptr) out_->append(token);
  }
  size_t emitted() const { return out_ != nullptr ? out_->size() : 0; }
  // Inserting shifts only what was written from start on. The starts held by enclosing expressions
  // are not greater, so they stay valid.
  void open_at(size_t start) {
    if (out_ != nullptr) out_->insert(start, 1, '(');
  }

  // Operators of priority below limit (tighter than it), then the conditional at its level.
  bool expression(int limit) {
    // Parentheses, calls and conditionals nest expressions: deeper than any table needs is a fault
    // rather than a stack that runs out.
    const Nesting nesting(depth_);
    // The depth counts the expression calls now open, right operands included. A long chain such
    // as a+b+c does not add up, because each operand's call has returned before the next begins.
    if (depth_ > kMaxDepth) {
      return fail("at character " + std::to_string(position_ + 1) + ": nested more than " +
                  std::to_string(kMaxDepth) + " levels deep");
    }
    const size_t start = emitted();
    if (!unary()) return false;
    for (;;) {
      skip_spaces();
      const Binary* found = nullptr;
      for (const Binary& op : kBinaries) {
        if (text_.substr(position_, op.text.size()) == op.text) {
          found = &op;
          break;
        }
      }
      // The strict comparison makes equal priorities group from the left: in a-b-c the right
      // operand b stops at the second "-", which this loop then takes, giving ((a-b)-c). In a+b*c
      // the operand after "+" does take the "*", giving (a+(b*c)).
      if (found != nullptr && found->priority < limit) {
        position_ += found->text.size();
        open_at(start);
        emit(found->text);
        if (!expression(found->priority)) return false;
        emit(")");
        continue;
      }
      // The operand of a binary operator has a lower limit and leaves the "?" to the enclosing
      // expression, so a+b?c:d becomes ((a+b)?c:d). The last branch is read at the full limit, so
      // a?b:c?d:e becomes (a?b:(c?d:e)).
      if (limit >= kConditional && peek() == '?') {
        ++position_;
        open_at(start);
        emit("?");
        if (!expression(kConditional)) return false;
        if (!take(":")) return fail(expected("':' of the conditional"));
        emit(":");
        if (!expression(kConditional)) return false;
        emit(")");
        continue;
      }
      return true;
    }
  }

  // Negations in a row are read in a loop: a formula of many of them (the rebuild writes what
  // the compiled formula holds) takes no stack for them.
  bool unary() {
    // A minus belongs to the operand alone and binds more tightly than any binary operator: -a+b
    // becomes (-a+b).
    skip_spaces();
    while (peek() == '-') {
      ++position_;
      emit("-");
      skip_spaces();
    }
    return primary();
  }

  bool primary() {
    skip_spaces();
    if (at_end()) return fail(expected("a number, a name or '('"));
    const char c = peek();
    if (c == '(') {
      ++position_;
      if (!expression(kConditional)) return false;
      if (!take(")")) return fail(expected("')'"));
      return true;
    }
    if (is_digit(c)) {
      const size_t start = position_;
      while (is_digit(peek())) ++position_;
      // Catches a name that runs on from a number: 12ab is a fault at character 3.
      if (is_name_char(peek())) return fail(expected("an operator"));
      emit(text_.substr(start, position_ - start));
      return true;
    }
    if (is_name_start(c)) {
      const size_t start = position_;
      while (is_name_char(peek())) ++position_;
      const std::string_view name = text_.substr(start, position_ - start);
      skip_spaces();
      // The next character after the name, spaces skipped, decides between a function and a calc
      // code.
      if (peek() == '(') return call(name, start);
      return calc_code(name, start);
    }
    if (c == '\'') return fail(expected("a function around the quoted key"));
    return fail(expected("a number, a name or '('"));
  }

  bool calc_code(std::string_view name, size_t start) {
    const int found = has_(rules_.calc_list, name);
    if (found != 0) {
      emit(name);
      return true;
    }
    position_ = start;
    return fail("at character " + std::to_string(start + 1) + ": " + std::string(name) + " is no calc code of " +
                std::string(code_list(rules_.calc_list).provider()));
  }

  // Entered with the position on the "("; start is where the name began, for the fault text.
  bool call(std::string_view name, size_t start) {
    const formula::FunctionRule* function = nullptr;
    for (const formula::FunctionRule& rule : rules_.functions) {
      if (rule.name == name) function = &rule;
    }
    if (function == nullptr) {
      position_ = start;
      std::string names;
      for (const formula::FunctionRule& rule : rules_.functions) {
        names += names.empty() ? "" : ", ";
        names += rule.name;
      }
      return fail("at character " + std::to_string(start + 1) + ": " + std::string(name) +
                  " is no function of " + std::string(rules_.name) + " (" + names + ")");
    }
    ++position_;  // '('
    emit(name);
    emit("(");
    // The rule fixes how many arguments there are and what separates them; a function without
    // arguments goes straight to the ")".
    for (size_t i = 0; i < function->arguments.size(); ++i) {
      if (i > 0 && !take(function->separator)) {
        return fail(expected("'" + std::string(function->separator) + "' before argument " + std::to_string(i + 1) +
                             " of " + std::string(name)));
      }
      if (i > 0) emit(function->separator);
      if (!argument(*function, function->arguments[i], i)) return false;
    }
    if (!take(")")) return fail(expected("')' after the arguments of " + std::string(name)));
    emit(")");
    return true;
  }

  bool argument(const formula::FunctionRule& function, const formula::ArgumentRule& rule, size_t index) {
    using formula::Lookup;
    skip_spaces();
    const std::string which = "argument " + std::to_string(index + 1) + " of " + std::string(function.name);
    switch (rule.lookup) {
      case Lookup::plain:
        // Arguments joined by "." take no operators of their own: "." does not end an expression.
        return expression(kConditional);
      case Lookup::quoted_entry: {
        const size_t start = position_;
        if (peek() != '\'') return fail(expected("a quoted " + provider(rule.list) + " key as " + which));
        const size_t close = text_.find('\'', position_ + 1);
        if (close == std::string_view::npos) return fail(expected("the closing quote of " + which));
        // The key is taken as it stands, spaces included, up to the next quote; there is no way to
        // write a quote inside it.
        const std::string_view key = text_.substr(position_ + 1, close - position_ - 1);
        if (has_(rule.list, key) == 0) {
          return fail("at character " + std::to_string(start + 1) + ": '" + std::string(key) + "' is no " +
                      provider(rule.list) + " key");
        }
        emit(text_.substr(position_, close + 1 - position_));
        position_ = close + 1;
        return true;
      }
      case Lookup::entry:
      case Lookup::stat_mode: {
        // Unlike a name in an expression, this one may begin with a digit.
        const size_t start = position_;
        while (is_name_char(peek())) ++position_;
        const std::string_view name = text_.substr(start, position_ - start);
        if (name.empty()) {
          return fail(expected(std::string(rule.lookup == Lookup::entry ? "a calc code of " + provider(rule.list)
                                                                          : std::string("accr, base or mod")) +
                               " as " + which));
        }
        if (rule.lookup == Lookup::stat_mode) {
          if (name == "accr" || name == "base" || name == "mod") {
            emit(name);
            return true;
          }
          position_ = start;
          return fail("at character " + std::to_string(start + 1) + ": " + std::string(name) +
                      " is no stat mode (accr, base or mod)");
        }
        if (has_(rule.list, name) != 0) {
          emit(name);
          return true;
        }
        position_ = start;
        return fail("at character " + std::to_string(start + 1) + ": " + std::string(name) + " is no calc code of " +
                    provider(rule.list));
      }
    }
    return true;
  }

  static std::string provider(List list) { return std::string(code_list(list).provider()); }

  // Lowers the depth again on every way out of expression, faults included. Copying is ruled out
  // because a copy would lower it twice.
  struct Nesting {
    explicit Nesting(int& depth) : depth_(++depth) {}
    ~Nesting() { --depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
    int& depth_;
  };
  static constexpr int kMaxDepth = 200;

  int depth_ = 0;
  std::string_view text_;
  const formula::StoreRules& rules_;
  const HasEntry& has_;
  std::string* out_;
  size_t position_ = 0;
  std::string fault_;
};

}  // namespace

std::string formula_fault(std::string_view text, const formula::StoreRules& rules, const HasEntry& has) {
  return Parser(text, rules, has).run();
}

// On a fault it returns false and out keeps what was written up to there. Function names and stat
// modes are still checked, since they do not go through the callback. The text must not be a view
// into out, which is cleared first.
bool canonical_formula(std::string_view text, const formula::StoreRules& rules, std::string& out) {
  // Names are not looked up: any name reads as the kind its place asks for.
  static const HasEntry kAnyName = [](List, std::string_view) { return -1; };
  out.clear();
  return Parser(text, rules, kAnyName, &out).run().empty();
}

}  // namespace check
