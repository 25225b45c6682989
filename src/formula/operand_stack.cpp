#include "formula/operand_stack.h"

namespace formula {

Operand OperandStack::pop() {
  if (entries_.empty()) return Operand{};
  Operand top = std::move(entries_.back());
  entries_.pop_back();
  return top;
}

int32_t TextArena::make() {
  texts_.emplace_back();
  return static_cast<int32_t>(texts_.size() - 1);
}

void TextArena::append(int32_t text, std::string_view characters) {
  std::vector<Piece>& pieces = texts_[static_cast<size_t>(text)];
  if (pieces.empty() || pieces.back().part >= 0) pieces.emplace_back();
  pieces.back().characters += characters;
}

void TextArena::append_text(int32_t text, int32_t part) {
  if (part < 0) return;
  texts_[static_cast<size_t>(text)].push_back(Piece{{}, part});
}

std::string TextArena::flatten(int32_t text) const {
  std::string out;
  if (text < 0) return out;
  std::vector<std::pair<int32_t, size_t>> pending = {{text, 0}};
  while (!pending.empty()) {
    auto& [current, next] = pending.back();
    const std::vector<Piece>& pieces = texts_[static_cast<size_t>(current)];
    if (next == pieces.size()) {
      pending.pop_back();
      continue;
    }
    const Piece& piece = pieces[next++];
    if (piece.part >= 0) {
      pending.emplace_back(piece.part, 0);
    } else {
      out += piece.characters;
    }
  }
  return out;
}

}  // namespace formula
