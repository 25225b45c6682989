#include "formula/operand_stack.h"

namespace formula {

Operand OperandStack::pop() {
  if (entries_.empty()) return Operand{};
  Operand top = std::move(entries_.back());
  entries_.pop_back();
  return top;
}

}  // namespace formula
