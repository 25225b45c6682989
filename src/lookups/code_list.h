// Code lists: a table that other tables refer to by row position or stored index (a provider)
// collects one fixed-width text entry per record while it converts in phase 1; readers turn a
// stored number back into that text with one call, code_text(List::x, index).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/lookup_trace.h"
#include "engine/table.h"

// Every provider of the program.
enum class List {
  armor, weapons, misc, itemtypes, itemstatcost,
  bodylocs, colors, elemtypes, hiredesc, hitclass, playerclass, misscalc, skillcalc, compcode, storepage,
  events, states, sounds, treasureclassex, monmode, plrmode, monai, monplace, overlay, missiles, monprop,
  monseq, monsounds, montype, monstats, monstats2, pettype, properties, setitems, uniqueitems, sets,
  skilldesc, skills, superuniques,
};

class CodeList {
 public:
  CodeList(std::string_view provider, size_t width, List list = List::armor)
      : provider_(provider), width_(width), list_(list) {}

  std::string_view provider() const { return provider_; }
  size_t width() const { return width_; }
  bool exists() const { return allocated_; }
  uint32_t count() const { return count_; }
  // Number of entries the block holds (the records the provider's table holds).
  size_t capacity() const { return allocated_ ? entries_.size() / width_ : 0; }

  // At the start of the provider's phase 1.
  void reset_count() {
    count_ = 0;
    distinct_.clear();
  }
  // on_record_count: the block is made once per run, one zeroed entry per record.
  void allocate(uint32_t records);
  // The on_record_count callback that allocates this list.
  std::function<void(uint32_t)> allocator();
  // Forgets the block (the release_list callback; lists otherwise live for the whole run).
  void release();

  // Sequential filling: writes entry number count, then count grows by 1. Nothing is written
  // past the block.
  void append(std::string_view text, bool trim = true);
  // Placed filling: writes the entry at a stored index, count grows by 1. An index the block
  // has no room for is skipped.
  void place(uint32_t index, std::string_view text, bool trim = true);
  // Distinct filling: appends the text unless an earlier entry holds it (for a list filled by
  // this call alone); constant time, through a set of the texts appended since reset_count.
  void append_distinct(std::string_view text);
  // Writes bytes [from, from + width) of entry i (for entries with parts, such as mode name and
  // code); does not change count.
  void write_part(uint32_t index, size_t from, size_t width, std::string_view text);

  // The lookup rule: an index below count gives the entry's text (at most width characters),
  // anything else gives nothing.
  std::optional<std::string_view> at(uint32_t index) const {
    lookup_trace::note(lookup_trace::Source::code_list, static_cast<int>(list_));
    if (!allocated_ || index >= count_ || !holds(index)) return std::nullopt;
    return std::string_view(entries_.data() + static_cast<size_t>(index) * width_, lengths_[index]);
  }
  // Bytes [from, from + width) of entry i as text, under the same rule.
  std::optional<std::string_view> part_at(uint32_t index, size_t from, size_t width) const;

 private:
  // Whether the block has an entry at index (index below capacity()).
  bool holds(size_t index) const { return (index + 1) * width_ <= entries_.size(); }
  std::string_view slot(size_t index, size_t from, size_t width) const;
  void write(size_t index, size_t from, size_t width, std::string_view text);

  std::string provider_;
  size_t width_;
  List list_;
  bool allocated_ = false;
  uint32_t count_ = 0;
  std::vector<char> entries_;
  std::vector<uint32_t> lengths_;  // each entry's text length (up to its first zero byte), kept by write()
  std::unordered_set<std::string> distinct_;  // the entry texts append_distinct wrote
};

// The run-wide list of a provider.
CodeList& code_list(List provider);

// Entry text of a provider's list, or "" when the index gives no entry.
std::string_view code_text(List provider, uint32_t index);

// The item index over weapons, armor and misc taken together (in that order): the item code,
// or nothing.
std::optional<std::string_view> item_code_at(uint32_t index);

// The treasure-class rule: t - tc offset (unsigned 32-bit) into the treasureclassex list; an
// entry that is exactly "Gold" counts as none.
std::optional<std::string_view> treasure_class_name(uint32_t t);

// Clears every list (for tests that run several conversions in one process).
void reset_code_lists();
