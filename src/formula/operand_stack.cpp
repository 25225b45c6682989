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

void TextArena::link(int32_t text, Piece piece) {
  Text& chain = texts_[static_cast<size_t>(text)];
  const auto index = static_cast<int32_t>(pieces_.size());
  pieces_.push_back(piece);
  if (chain.last >= 0) {
    pieces_[static_cast<size_t>(chain.last)].next = index;
  } else {
    chain.first = index;
  }
  chain.last = index;
}

void TextArena::append(int32_t text, std::string_view characters) {
  if (characters.empty()) return;
  const int32_t last = texts_[static_cast<size_t>(text)].last;
  const size_t begin = characters_.size();
  characters_ += characters;
  // Characters that follow the text's own last characters in the buffer extend that piece.
  if (last >= 0) {
    Piece& piece = pieces_[static_cast<size_t>(last)];
    if (piece.part < 0 && piece.end == begin) {
      piece.end = characters_.size();
      return;
    }
  }
  link(text, Piece{begin, characters_.size(), -1, -1});
}

void TextArena::append_text(int32_t text, int32_t part) {
  if (part < 0) return;
  link(text, Piece{0, 0, part, -1});
}

std::string TextArena::flatten(int32_t text) const {
  std::string out;
  if (text < 0) return out;
  // Room for every character of the arena, which is about the whole text: one allocation.
  out.reserve(characters_.size());
  // The next piece to write of each text being written, innermost last.
  std::vector<int32_t>& pending = pending_;
  pending.assign(1, texts_[static_cast<size_t>(text)].first);
  while (!pending.empty()) {
    const int32_t index = pending.back();
    if (index < 0) {
      pending.pop_back();
      continue;
    }
    const Piece& piece = pieces_[static_cast<size_t>(index)];
    pending.back() = piece.next;
    if (piece.part >= 0) {
      pending.push_back(texts_[static_cast<size_t>(piece.part)].first);
    } else {
      out.append(characters_, piece.begin, piece.end - piece.begin);
    }
  }
  return out;
}

void TextArena::clear() {
  characters_.clear();
  pieces_.clear();
  texts_.clear();
}

}  // namespace formula
