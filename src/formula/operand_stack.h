// The operand stack of the formula loader: postfix code pushes its constants and the texts
// rebuilt so far; operators and calls pop their operands from the top.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace formula {

// Tags of the compiled formula code, and the kind of an operand that holds rebuilt text.
enum : uint8_t {
  TAG_END = 0,
  TAG_CALL = 1,
  TAG_CALC = 4,
  TAG_INT8 = 7,
  TAG_INT16 = 8,
  TAG_INT32 = 9,
  TAG_TEXT = 255,
};

// One operand: a constant as read (kind TAG_CALC or TAG_INTx, value read unsigned from its
// 1, 2 or 4 little-endian bytes) or rebuilt text (kind TAG_TEXT). The priority is 1 for a
// constant and a call's result, the operator's priority for an operator's result.
struct Operand {
  uint8_t kind = TAG_TEXT;
  uint8_t priority = 1;
  uint32_t value = 0;
  std::string text;
};

// Grows as the code needs: no formula is limited in depth or text length.
class OperandStack {
 public:
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void push(Operand operand) { entries_.push_back(std::move(operand)); }
  // The caller checks size() first; popping an empty stack gives an empty text operand.
  Operand pop();
  void clear() { entries_.clear(); }

 private:
  std::vector<Operand> entries_;
};

}  // namespace formula
