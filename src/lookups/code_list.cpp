/*
 * Stores each list as one block of equal-width entries, with a parallel array of text lengths so
 * that reading a whole entry needs no scan. The filling calls all go through write(), which keeps
 * the two in step, and the run-wide lists sit in one static vector indexed by the List value. A
 * list has to be allocated before it is filled and filled before others look it up. The lookups
 * test both the count and the block, because the count can grow where nothing was stored.
 */
#include "lookups/code_list.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/run.h"

// While a block exists a second call does nothing, even with another record count; release() has
// to come first. The flag is set last, so if an allocation throws, the list still reads as having
// no block.
void CodeList::allocate(uint32_t records) {
  if (allocated_) return;
  entries_.assign(static_cast<size_t>(records) * width_, '\0');
  lengths_.assign(records, 0);
  allocated_ = true;
}

std::function<void(uint32_t)> CodeList::allocator() {
  return [this](uint32_t records) { allocate(records); };
}

// count_ stays as it was: item_code_at still steps over a released list by its count, while
// lookups in the list itself give nothing.
void CodeList::release() {
  entries_.clear();
  entries_.shrink_to_fit();
  lengths_.clear();
  lengths_.shrink_to_fit();
  distinct_.clear();
  allocated_ = false;
}

void CodeList::write(size_t index, size_t from, size_t width, std::string_view text) {
  if (!allocated_ || index >= capacity() || from >= width_) return;
  // The test above keeps from below width_, so this subtraction cannot wrap.
  width = std::min(width, width_ - from);
  char* start = entries_.data() + index * width_ + from;
  // Clearing the whole range first keeps the tail of a longer earlier text from showing behind a
  // shorter one.
  std::memset(start, 0, width);
  if (!text.empty()) std::memcpy(start, text.data(), std::min(width, text.size()));
  // The length is measured from the start of the entry, not from the part just written: a
  // 7-character name keeps length 7 when a part behind its zero byte is filled. Without a zero
  // byte the text takes the full width.
  const char* entry = entries_.data() + index * width_;
  const void* zero = std::memchr(entry, 0, width_);
  lengths_[index] = static_cast<uint32_t>(zero != nullptr ? static_cast<const char*>(zero) - entry : width_);
}

// Tests the capacity and not the count, since append_distinct reads its entry back before counting
// it. The view points into the block and ends with it.
std::string_view CodeList::slot(size_t index, size_t from, size_t width) const {
  if (index >= capacity() || from >= width_) return {};
  width = std::min(width, width_ - from);
  const char* start = entries_.data() + index * width_ + from;
  const void* zero = std::memchr(start, 0, width);
  return {start, zero != nullptr ? static_cast<size_t>(static_cast<const char*>(zero) - start) : width};
}

namespace {

std::string_view trimmed(std::string_view text, bool trim) {
  if (!trim) return text;
  // For "ab  " the last non-space is at 1, which gives length 2; a text of spaces alone becomes
  // empty.
  const size_t end = text.find_last_not_of(' ');
  return text.substr(0, end == std::string_view::npos ? 0 : end + 1);
}

// A 5-byte entry holds a code of at most 4 characters and always ends in a zero byte.
size_t text_room(size_t width) { return width == 5 ? 4 : width; }

}  // namespace

void CodeList::append(std::string_view text, bool trim) {
  if (allocated_ && count_ < capacity()) write(count_, 0, text_room(width_), trimmed(text, trim));
  // Counts even when there is no block or it is full, so later texts keep their row positions.
  ++count_;
}

void CodeList::place(uint32_t index, std::string_view text, bool trim) {
  write(index, 0, text_room(width_), trimmed(text, trim));
  // Counts calls, not the highest index: an entry placed at 7 can be looked up only once 8 entries
  // have been placed.
  ++count_;
}

void CodeList::append_distinct(std::string_view text) {
  // Cut before the comparison, so in a 5-byte list "abcde" and "abcdf" are both "abcd" and the
  // second is dropped.
  text = text.substr(0, text_room(width_));
  if (distinct_.count(std::string(text)) != 0) return;
  if (allocated_ && count_ < capacity()) {
    write(count_, 0, text_room(width_), text);
    // As the entry reads back (up to its first zero byte), which is what later texts match.
    distinct_.emplace(slot(count_, 0, width_));
    ++count_;
  }
}

void CodeList::write_part(uint32_t index, size_t from, size_t width, std::string_view text) {
  write(index, from, width, text);
}


// The lookup is noted before the tests, so an index that gives nothing is noted too. A from at or
// beyond the entry width gives an empty text rather than nothing.
std::optional<std::string_view> CodeList::part_at(uint32_t index, size_t from, size_t width) const {
  lookup_trace::note(lookup_trace::Source::code_list, static_cast<int>(list_));
  if (!allocated_ || index >= count_ || index >= capacity()) return std::nullopt;
  return slot(index, from, width);
}

namespace {

struct ProviderSpec {
  List list;
  std::string_view name;
  size_t width;
};

constexpr ProviderSpec kProviders[] = {
    {List::armor, "armor", 5},           {List::weapons, "weapons", 5},
    {List::misc, "misc", 5},             {List::itemtypes, "itemtypes", 5},
    {List::itemstatcost, "itemstatcost", 64},
    {List::bodylocs, "bodylocs", 5},     {List::colors, "colors", 5},
    {List::elemtypes, "elemtypes", 5},   {List::hiredesc, "hiredesc", 5},
    {List::hitclass, "hitclass", 5},     {List::playerclass, "playerclass", 5},
    {List::misscalc, "misscalc", 5},     {List::skillcalc, "skillcalc", 5},
    {List::compcode, "compcode", 5},     {List::storepage, "storepage", 5},
    {List::events, "events", 64},        {List::states, "states", 64},
    {List::sounds, "sounds", 64},        {List::treasureclassex, "treasureclassex", 36},
    {List::monmode, "monmode", 52},      {List::plrmode, "plrmode", 52},
    {List::monai, "monai", 32},          {List::monplace, "monplace", 32},
    {List::overlay, "overlay", 32},      {List::missiles, "missiles", 32},
    {List::monprop, "monprop", 32},      {List::monseq, "monseq", 32},
    {List::monsounds, "monsounds", 32},  {List::montype, "montype", 32},
    {List::monstats, "monstats", 32},    {List::monstats2, "monstats2", 32},
    {List::pettype, "pettype", 32},      {List::properties, "properties", 32},
    {List::setitems, "setitems", 32},    {List::uniqueitems, "uniqueitems", 32},
    {List::sets, "sets", 32},            {List::skilldesc, "skilldesc", 32},
    {List::skills, "skills", 32},        {List::superuniques, "superuniques", 32},
};
constexpr size_t kProviderCount = std::size(kProviders);

// Built on first use and never resized afterwards, so references to its lists, such as those held
// by callbacks, stay valid.
std::vector<CodeList>& all_lists() {
  static std::vector<CodeList> lists = [] {
    std::vector<CodeList> made;
    made.reserve(kProviderCount);
    for (size_t i = 0; i < kProviderCount; ++i) {
      // The table is in enum order, so a list's position is its enum value.
      made.emplace_back(kProviders[i].name, kProviders[i].width, kProviders[i].list);
    }
    return made;
  }();
  return lists;
}

constexpr bool providers_in_enum_order() {
  for (size_t i = 0; i < kProviderCount; ++i) {
    if (static_cast<size_t>(kProviders[i].list) != i) return false;
  }
  return true;
}
static_assert(providers_in_enum_order(), "provider table must follow the List enum");

}  // namespace

CodeList& code_list(List provider) { return all_lists()[static_cast<size_t>(provider)]; }

// An empty entry and a missing one look the same here; call at() where the difference matters.
std::string_view code_text(List provider, uint32_t index) { return code_list(provider).at(index).value_or(""); }

std::optional<std::string_view> item_code_at(uint32_t index) {
  uint64_t n = index;
  for (List part : {List::weapons, List::armor, List::misc}) {
    const CodeList& list = code_list(part);
    if (n < list.count()) return list.at(static_cast<uint32_t>(n));
    // With 10 weapons and 5 armor entries, index 12 becomes 2 here and gives armor entry 2. The
    // counts must therefore be final before any item index is resolved.
    n -= list.count();
  }
  return std::nullopt;
}

std::optional<std::string_view> treasure_class_name(uint32_t t) {
  // A t below the offset wraps to a huge number, as 3 - 5 gives 4294967294, which lies past the
  // count and so finds no entry.
  const uint32_t r = t - static_cast<uint32_t>(tc_offset());
  auto name = code_list(List::treasureclassex).at(r);
  if (name && *name == "Gold") return std::nullopt;
  return name;
}

void reset_code_lists() {
  for (CodeList& list : all_lists()) {
    list.release();
    // Needed as well, because release() leaves the count standing.
    list.reset_count();
  }
}
