// The operand stack of the formula loader: postfix code pushes its constants and the texts
// rebuilt so far; operators and calls pop their operands from the top.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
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

// The texts rebuilt while one formula is read, kept as a tree of pieces: wrapping an operand
// in an operator or a call adds only the new characters and a reference to the operand's
// text, so a formula of any depth is rebuilt in time linear in its length. All texts share
// one character buffer and one list of pieces, kept (with their capacity) from one formula to
// the next.
class TextArena {
 public:
  // A new, empty text.
  int32_t make();
  void append(int32_t text, std::string_view characters);
  // Appends a whole earlier text (each text is used once, as operands are).
  void append_text(int32_t text, int32_t part);
  // The characters of a text, written out without recursion.
  std::string flatten(int32_t text) const;
  void clear();

 private:
  // Characters [begin, end) of the buffer, or (part >= 0) an earlier text; the pieces of one
  // text are chained in order by next.
  struct Piece {
    size_t begin = 0;
    size_t end = 0;
    int32_t part = -1;
    int32_t next = -1;
  };
  struct Text {
    int32_t first = -1;
    int32_t last = -1;
  };
  void link(int32_t text, Piece piece);

  std::string characters_;
  std::vector<Piece> pieces_;
  std::vector<Text> texts_;
  mutable std::vector<int32_t> pending_;  // flatten's walk, kept with its capacity
};

// One operand: a constant as read (kind TAG_CALC or TAG_INTx, value read unsigned from its
// 1, 2 or 4 little-endian bytes) or rebuilt text (kind TAG_TEXT, a text of the arena). The
// priority is 1 for a constant and a call's result, the operator's priority for an operator's
// result.
struct Operand {
  uint8_t kind = TAG_TEXT;
  uint8_t priority = 1;
  uint32_t value = 0;
  int32_t text = -1;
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
