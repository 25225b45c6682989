// The string tables and the "string" module that loads them.
//
// A key file is read line by line; line i (the first line included) becomes entry i, and its key
// is the text before the line's first tab. A line without a tab is its own key. A key ends at its
// first NUL byte (the game keeps keys zero-terminated, so nothing after a NUL reaches a cell) and
// is kept to 63 characters; a file with more lines than its table holds fills the table and no
// more.
#include "lookups/strings.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "base/lookup_trace.h"

#include "base/files.h"
#include "base/log.h"
#include "base/release.h"
#include "engine/module_kit.h"

namespace {

constexpr size_t kKeyLength = 63;
constexpr uint32_t kNoIndex = 65535;  // the largest 16-bit index names no string
constexpr uint32_t kPatchFirst = 10000;
constexpr uint32_t kExpansionFirst = 20000;

struct StringTable {
  const char* name;
  size_t capacity;
  std::vector<std::string> keys;
};

using StringTables = std::array<StringTable, 3>;

StringTables empty_tables() {
  return {{{"string", 10000, {}}, {"patchstring", 10000, {}}, {"expansionstring", 20000, {}}}};
}

StringTables& tables() {
  static StringTables all = empty_tables();
  return all;
}

// The tables loaded ahead, until phase 1 takes them.
struct AheadTables {
  StringTables tables = empty_tables();
  release::AheadWork work;
};
std::shared_ptr<AheadTables>& ahead_tables() {
  static std::shared_ptr<AheadTables> ahead;
  return ahead;
}
StringTable& string_table() { return tables()[0]; }
StringTable& patch_table() { return tables()[1]; }
StringTable& expansion_table() { return tables()[2]; }

std::string key_of_line(std::string_view line) {
  size_t end = line.find('\t');
  if (end == std::string_view::npos) {
    end = line.size();
    if (end > 0 && line[end - 1] == '\r') --end;
  }
  end = std::min(end, line.substr(0, end).find('\0'));
  return std::string(line.substr(0, std::min(end, kKeyLength)));
}

// Reads the keys of a key file's lines (each ended by "\n", the last one also by the end of
// the text) into its table.
void read_keys(std::string_view text, StringTable& table) {
  table.keys.clear();
  for (size_t start = 0; start < text.size() && table.keys.size() < table.capacity;) {
    const size_t newline = std::min(text.find('\n', start), text.size());
    table.keys.push_back(key_of_line(text.substr(start, newline - start)));
    start = newline + 1;
  }
}

// What the stream holds, up to the first read that fails.
std::string read_all(std::istream& in) {
  std::string text;
  std::vector<char> block(size_t{1} << 16);
  while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
    text.append(block.data(), static_cast<size_t>(in.gcount()));
  }
  return text;
}

// Reads one key file into its table and copies it to the output directory; false when the
// file cannot be opened or its copy cannot be written.
bool load_table(const RunDirs& dirs, StringTable& table) {
  table.keys.clear();
  const std::filesystem::path path = files::find_input(dirs.template_dir, std::string(table.name) + ".txt");
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log_printf("fail to open %s\r\n", path.string().c_str());
    return false;
  }
  read_keys(read_all(in), table);
  log_printf("%d %s\r\n", static_cast<int>(table.keys.size()), table.name);
  return copy_text_table(dirs, table.name) == 1;
}

const std::string* entry(const StringTable& table, uint32_t index) {
  return index < table.keys.size() ? &table.keys[index] : nullptr;
}

// The key an index names, before any key is excluded.
const std::string* chosen_key(uint32_t index) {
  if (index >= kNoIndex) return nullptr;
  const std::string* key = entry(string_table(), index);
  if (index >= kPatchFirst) {
    if (const std::string* patch = entry(patch_table(), index - kPatchFirst)) key = patch;
  }
  if (index >= kExpansionFirst) {
    if (const std::string* expansion = entry(expansion_table(), index - kExpansionFirst)) key = expansion;
  }
  return key;
}

int load_into(const RunDirs& dirs, StringTables& into) {
  for (StringTable& table : into) table.keys.clear();
  for (StringTable& table : into) {
    if (!load_table(dirs, table)) return 0;
  }
  return 1;
}

// Phase 1: the tables loaded ahead, when they were.
int load_or_take(const RunDirs& dirs) {
  if (const std::shared_ptr<AheadTables> ahead = std::move(ahead_tables())) {
    if (const std::optional<int> result = ahead->work.take()) {
      tables() = std::move(ahead->tables);
      return *result;
    }
  }
  return load_string_tables(dirs);
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: return load_or_take(dirs);
    default: return 1;
  }
}

}  // namespace

int load_string_tables(const RunDirs& dirs) { return load_into(dirs, tables()); }

void load_string_tables_ahead(const RunDirs& dirs) {
  release::AheadRunner* runner = release::ahead_runner();
  if (runner == nullptr || ahead_tables() != nullptr) return;
  auto ahead = std::make_shared<AheadTables>();
  ahead_tables() = ahead;
  runner->give([ahead, dirs] { ahead->work.run([&] { return load_into(dirs, ahead->tables); }); });
}

void load_string_keys(std::string_view string, std::string_view patchstring, std::string_view expansionstring) {
  const std::string_view texts[] = {string, patchstring, expansionstring};
  for (size_t k = 0; k < tables().size(); ++k) read_keys(texts[k], tables()[k]);
}

std::optional<std::string_view> string_key_at(uint32_t index, std::optional<std::string_view> excluded) {
  lookup_trace::note(lookup_trace::Source::string_key, 0);
  const std::string* key = chosen_key(index);
  if (key == nullptr) return std::nullopt;
  if (*key == "DescBlank") {
    // A marker for whoever watches the console; it is not part of the run log.
    char marker[32];
    const int size = std::snprintf(marker, sizeof marker, "\r\n======%d======\r\n", static_cast<int>(index));
    console_write(std::string_view(marker, static_cast<size_t>(size)));
  }
  if (excluded && *key == *excluded) return std::nullopt;
  return *key;
}

std::optional<std::string_view> string_key_at_filtered(uint32_t index) {
  lookup_trace::note(lookup_trace::Source::string_key, 0);
  const std::string* key = chosen_key(index);
  if (key == nullptr || *key == "dummy" || *key == "x") return std::nullopt;
  return *key;
}

REGISTER_MODULE(string, handle);

void reset_string_tables() {
  for (StringTable& table : tables()) table.keys.clear();
  forget_string_tables_ahead();
}

void forget_string_tables_ahead() {
  if (const std::shared_ptr<AheadTables> ahead = std::move(ahead_tables())) ahead->work.cancel();
}
