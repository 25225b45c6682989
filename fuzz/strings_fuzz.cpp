// Fuzzes the string-table loader: the input is the text of string.txt, patchstring.txt and
// expansionstring.txt (bytes 0-1 and 2-3 the lengths of the first two, little-endian; the rest
// is the third). Their keys are read from memory as the loader reads them from the files, then
// looked up at every index that can name a line, at the first index past each table's lines, at
// each table's edges and at the largest indexes (any other index gives nothing, as the first
// one past the lines must).
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_kit.h"
#include "lookups/strings.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

constexpr const char* kFiles[] = {"string", "patchstring", "expansionstring"};

// Each key file's table: the index of its first line and how many lines it holds.
struct Table {
  uint32_t first;
  uint32_t capacity;
};
constexpr Table kTables[] = {{0, 10000}, {10000, 10000}, {20000, 20000}};
constexpr uint32_t kNoIndex = 65535;

// The lines of a key file: each line end ends one, and bytes after the last line end are one more.
size_t line_count(std::string_view text) {
  const auto ends = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
  return ends + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

std::string length_bytes(size_t size) {
  return {static_cast<char>(size & 0xFF), static_cast<char>((size >> 8) & 0xFF)};
}

void make_seeds(const fs::path& dir, const fs::path& examples) {
  std::string parts[3];
  for (size_t k = 0; k < 3; ++k) parts[k] = fuzz_kit::read_file(examples / "template" / (std::string(kFiles[k]) + ".txt"));
  fuzz_kit::write_seed(dir, "examples", length_bytes(parts[0].size()) + length_bytes(parts[1].size()) + parts[0] +
                                            parts[1] + parts[2]);
  const std::string odd[3] = {"dummy\tx\r\nx\r\nDescBlank\r\nno tab\nlast line without end",
                              std::string("\0\t\r\n\r\r\n", 7), std::string(100, 'k') + "\tlong key"};
  fuzz_kit::write_seed(dir, "odd", length_bytes(odd[0].size()) + length_bytes(odd[1].size()) + odd[0] + odd[1] +
                                       odd[2]);
  // NUL bytes in keys, before a tab, in a line without one and past the 63-character cut.
  const std::string nul[3] = {"a\0b\ttext\r\n\0\t\r\nno tab\0\r\n"s,
                              "pa\0tch\ttext\r\n"s + std::string(70, 'k') + "\0z\r\n"s,
                              "DescBlank\0x\tx\r\ndummy\0\r\n"s};
  fuzz_kit::write_seed(dir, "nul keys", length_bytes(nul[0].size()) + length_bytes(nul[1].size()) + nul[0] + nul[1] +
                                            nul[2]);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_kit::initialize(make_seeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 4, size - 4);
  const size_t first = std::min<size_t>(bytes.size(), data[0] | (data[1] << 8));
  const size_t second = std::min<size_t>(bytes.size() - first, data[2] | (data[3] << 8));
  const std::string_view parts[3] = {bytes.substr(0, first), bytes.substr(first, second),
                                     bytes.substr(first + second)};
  reset_string_tables();
  load_string_keys(parts[0], parts[1], parts[2]);
  size_t lines[3];
  std::vector<uint32_t> indexes = {kNoIndex - 1, kNoIndex, kNoIndex + 1, 0xFFFFFFFFU};
  for (size_t k = 0; k < 3; ++k) {
    lines[k] = std::min<size_t>(line_count(parts[k]), kTables[k].capacity);
    for (uint32_t i = 0; i <= lines[k]; ++i) indexes.push_back(kTables[k].first + i);
    indexes.push_back(kTables[k].first + kTables[k].capacity - 1);
    indexes.push_back(kTables[k].first + kTables[k].capacity);
  }
  // An index below 65535 names a key when it falls on a line of one of the tables: lines keep
  // their numbers whatever their bytes.
  const auto names_a_line = [&lines](uint32_t index) {
    bool named = false;
    for (size_t k = 0; k < 3; ++k) named |= index >= kTables[k].first && index - kTables[k].first < lines[k];
    return named && index < kNoIndex;
  };
  for (const uint32_t index : indexes) {
    const auto key = string_key_at(index);
    if (key.has_value() != names_a_line(index)) __builtin_trap();
    // Keys are kept to 63 characters and end at their first NUL byte: no NUL reaches a cell.
    for (const auto given : {key, string_key_at(index, std::string_view("dummy")), string_key_at_filtered(index)}) {
      if (given && (given->size() > 63 || given->find('\0') != std::string_view::npos)) __builtin_trap();
    }
  }
  // Nothing stays allocated from one input to the next (libFuzzer runs an input again to look
  // for a leak when it does).
  reset_string_tables();
  return 0;
}
