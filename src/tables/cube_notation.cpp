/*
 * Turns the packed bytes of one recipe slot into the text of a cell. An input or output record is
 * first unpacked into a small struct; its flags or kind select a code, and a modifier builder
 * appends the comma-separated rest. The text stays bare when nothing but the code is set and is
 * otherwise enclosed in quotes. Decoding an output also overwrites the shared levels that the
 * level columns read, so the order in which cells are produced matters.
 */
#include "tables/cube_notation.h"

#include <optional>
#include <string_view>

#include "lookups/code_list.h"

namespace {

constexpr uint16_t kAnyId = 65535;

// Quality codes 1 ... 9, shared by inputs and outputs.
std::string_view quality_text(uint8_t quality) {
  static constexpr std::string_view kQualities[] = {",low", ",nor", ",hiq", ",mag", ",set",
                                                    ",rar", ",uni", ",crf", ",tmp"};
  // The range test keeps the index within 0 to 8: quality 4 gives ",mag", while 0 or 10 adds
  // nothing.
  return quality >= 1 && quality <= 9 ? kQualities[quality - 1] : std::string_view{};
}

// A specific unique (quality 7) or set (quality 5) item, numbered from 1. Any other quality
// names no list, so it gives nothing.
std::string specific_item(uint8_t quality, uint16_t number) {
  // Number 1 is list position 0. Number 0 wraps round to 4294967295 rather than naming the first
  // entry.
  const uint32_t position = static_cast<uint32_t>(number) - 1;
  std::optional<std::string_view> name;
  if (quality == 7) name = code_list(List::uniqueitems).at(position);
  if (quality == 5) name = code_list(List::setitems).at(position);
  return std::string(name.value_or(""));
}

std::string quoted(std::string_view text) {
  std::string cell;
  cell.reserve(text.size() + 2);
  cell += '"';
  cell += text;
  cell += '"';
  return cell;
}

// Bit tests on the input and output flag bytes (bit 0 the least significant).
constexpr bool has(uint8_t flags, unsigned bit) { return ((flags >> bit) & 1U) != 0; }

// Filled by position in cube_input_cell, so the order of the fields must match the initialiser
// there.
struct InputRecord {
  uint8_t flags, quality_flags;
  uint16_t id, number;
  uint8_t quality, quantity;
};

// The modifiers follow a fixed order, not the bit order. Bits 0, 1 and 6 of flags are left out
// because cube_input_cell uses them to choose the code.
std::string input_modifiers(const InputRecord& in) {
  std::string text;
  if (has(in.quality_flags, 0)) text += ",bas";
  if (has(in.quality_flags, 1)) text += ",exc";
  if (has(in.quality_flags, 2)) text += ",eli";
  text += quality_text(in.quality);
  if (has(in.flags, 3)) text += ",sock";
  if (has(in.flags, 2)) text += ",nos";
  if (has(in.flags, 4)) text += ",eth";
  if (has(in.flags, 5)) text += ",noe";
  if (has(in.flags, 7)) text += ",upg";
  if (in.quantity != 0) text += ",qty=" + std::to_string(in.quantity);
  return text;
}

struct OutputRecord {
  uint8_t flags, extra_flags;
  uint16_t id, number;
  uint8_t quality, count, kind;
  uint16_t prefix, suffix;
};

std::string output_modifiers(const OutputRecord& out) {
  std::string text;
  if (has(out.flags, 2)) text += ",eth";
  // The count byte has two meanings: sockets when bit 1 is set, otherwise the quantity written at
  // the end. A count of 3 gives ",sock=3" with the bit and ",qty=3" without it.
  if (has(out.flags, 1)) text += ",sock=" + std::to_string(out.count);
  if (has(out.flags, 0)) text += ",mod";
  if (has(out.flags, 7)) text += ",exc";
  if (has(out.flags, 4)) text += ",uns";
  if (has(out.flags, 5)) text += ",rem";
  if (has(out.extra_flags, 0)) text += ",eli";
  if (has(out.extra_flags, 1)) text += ",rep";
  if (has(out.extra_flags, 2)) text += ",rch";
  text += quality_text(out.quality);
  if (out.prefix != 0) text += ",pre=" + std::to_string(out.prefix);
  if (out.suffix != 0) text += ",suf=" + std::to_string(out.suffix);
  if (!has(out.flags, 1) && out.count != 0) text += ",qty=" + std::to_string(out.count);
  return text;
}

std::optional<std::string_view> portal_name(uint8_t kind) {
  switch (kind) {
    case 1: return "Cow Portal";
    case 2: return "Pandemonium Portal";
    case 3: return "Pandemonium Finale Portal";
    default: return std::nullopt;
  }
}

// The code an output names by its kind (item or item type), or nothing.
std::optional<std::string_view> output_code(const OutputRecord& out) {
  if (out.kind == 253) return code_list(List::itemtypes).at(out.id);
  if (out.kind == 252) return item_code_at(out.id);
  return std::nullopt;
}

std::string output_text(const OutputRecord& out) {
  // An equality test, not a bit test: with any further flag set, the record is written by its kind
  // instead.
  if (out.flags == 8 && out.extra_flags == 0) return specific_item(out.quality, out.number);
  const bool plain = out.flags == 0 && out.extra_flags == 0 && out.quality == 0 && out.count == 0 && out.prefix == 0 &&
                     out.suffix == 0;
  std::string text;
  if (out.kind == 255 || out.kind == 254) {
    text = out.kind == 255 ? "usetype" : "useitem";
    if (!plain) text += output_modifiers(out);
  } else if (const auto portal = portal_name(out.kind)) {
    // A portal name takes no modifiers, yet it is still quoted when the record is not plain.
    text = *portal;
  } else if (const auto code = output_code(out)) {
    text = *code;
    if (!plain) text += output_modifiers(out);
  }
  // Item "hax" with flags 4 and count 2 becomes "hax,eth,qty=2" in quotes. If no code was found, a
  // record that is not plain yields just two quotes.
  return plain ? text : quoted(text);
}

}  // namespace

CubeOutputLevels& cube_output_levels() {
  static CubeOutputLevels levels;
  return levels;
}

std::string cube_input_cell(const Record& record, size_t offset) {
  const InputRecord in = {record.u8(offset),      record.u8(offset + 1), record.u16(offset + 2),
                          record.u16(offset + 4), record.u8(offset + 6), record.u8(offset + 7)};
  std::optional<std::string_view> code;
  uint8_t plain_flags = 0;
  if (has(in.flags, 0)) {
    if (has(in.flags, 6)) return specific_item(in.quality, in.number);
    code = in.id == kAnyId ? std::optional<std::string_view>("any") : item_code_at(in.id);
    // Remembers the bit that chose the code, so that any other flag makes the cell quoted: flags 1
    // gives a bare code, flags 17 a quoted one with ",eth".
    plain_flags = 1;
  } else if (has(in.flags, 1)) {
    code = in.id == kAnyId ? std::optional<std::string_view>("any") : code_list(List::itemtypes).at(in.id);
    plain_flags = 2;
  } else {
    return {};
  }
  if (in.flags == plain_flags && in.quality_flags == 0 && in.quality == 0 && in.quantity == 0) {
    return std::string(code.value_or(""));
  }
  // Without a code the modifiers are dropped too.
  if (!code) return quoted("");
  return quoted(std::string(*code) + input_modifiers(in));
}

std::string cube_output_cell(const Record& record, size_t offset, bool main_output) {
  const OutputRecord out = {record.u8(offset),      record.u8(offset + 1),   record.u16(offset + 2),
                            record.u16(offset + 4), record.u8(offset + 6),   record.u8(offset + 7),
                            record.u8(offset + 8),  record.u16(offset + 12), record.u16(offset + 18)};
  // Done before the text is built, so even an output whose cell comes out empty replaces the
  // levels.
  cube_output_levels() = {record.u8(offset + 9), record.u8(offset + 10), record.u8(offset + 11)};
  std::string cell = output_text(out);
  if (main_output && (cell.empty() || cell == "\"\"")) cell = "void";
  return cell;
}
