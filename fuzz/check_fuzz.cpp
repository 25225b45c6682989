// Fuzzes txtrebuild-check over arbitrary table bytes and headers. Input: a folder of tables
// separated by byte 0x01, each part a table name (a known table's name, in any case, or any
// text), byte 0x02, then its bytes. Checks: the check ends, every finding names a table of the
// folder, a line of that table (the header being line 1) and a known kind, and the findings file
// has one line per finding.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

#include "check.h"
#include "fuzz_kit.h"

namespace {

void make_seeds(const std::filesystem::path& dir, const std::filesystem::path& examples) {
  const std::string sep = "\x01";
  // The first lines and columns of a few tables that refer to each other.
  std::string folder;
  for (const char* name : {"itemtypes", "weapons", "string", "skills", "skillcalc", "montype"}) {
    const std::string text = fuzz_kit::read_file(examples / "template" / (std::string(name) + ".txt"));
    std::string head;
    size_t at = 0;
    for (int line = 0; line < 3 && at < text.size(); ++line) {
      const size_t end = std::min(text.find('\n', at), text.size());
      const std::string_view row = std::string_view(text).substr(at, end - at);
      size_t cut = 0;
      for (int cell = 0; cell < 16 && cut != std::string_view::npos; ++cell) cut = row.find('\t', cut + 1);
      head += std::string(row.substr(0, cut)) + "\n";
      at = end + 1;
    }
    if (!folder.empty()) folder += sep;
    folder += std::string(name) + "\x02" + head;
  }
  fuzz_kit::write_seed(dir, "sample-heads", folder);
  fuzz_kit::write_seed(dir, "small", "montype\x02type\tequiv1\tequiv2\tstrsing\r\nmt0\tmt0\tmt7\t\"x\"\r\n" + sep +
                                         "string.txt\x02x\ty\r\n");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = (fuzz_kit::initialize(make_seeds), true);
  (void)ready;
  std::map<std::string, check::FolderFile> files;  // by lower-cased name
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  for (size_t start = 0; start <= input.size();) {
    const size_t end = std::min(input.find('\x01', start), input.size());
    const std::string_view part = input.substr(start, end - start);
    start = end + 1;
    const size_t mark = part.find('\x02');
    if (mark == std::string_view::npos) continue;
    std::string name(part.substr(0, mark));
    if (!name.ends_with(".txt")) name += ".txt";
    std::string key = name;
    for (char& c : key) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    files.emplace(std::move(key), check::FolderFile{std::move(name), std::string(part.substr(mark + 1))});
  }
  // The lines of each file, counted before the check takes the bytes (it reads each file once).
  std::map<std::string, size_t> lines_of;  // by lower-cased name
  for (const auto& [key, file] : files) {
    lines_of.emplace(key, static_cast<size_t>(std::count(file.bytes.begin(), file.bytes.end(), '\n')) + 1);
  }
  const check::FileSource source = [&files](std::string_view name) -> std::optional<check::FolderFile> {
    std::string key(name);
    for (char& c : key) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    const auto found = files.find(key);
    if (found == files.end()) return std::nullopt;
    return std::move(found->second);
  };
  check::Report report;
  check::check_files(source, "fuzz", report);
  size_t lines_written = 0;
  const std::string text = check::findings_text(report.findings);
  for (const char* at = text.data(); (at = static_cast<const char*>(std::memchr(at, '\n', text.data() + text.size() - at))) != nullptr; ++at) {
    ++lines_written;
  }
  if (lines_written != report.findings.size() + 1) __builtin_trap();
  // Findings come table by table: each table's lines looked up once.
  const std::string* last_table = nullptr;
  size_t table_lines = 0;
  for (const check::Finding& finding : report.findings) {
    if (last_table == nullptr || *last_table != finding.table) {
      std::string key = finding.table;
      for (char& c : key) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
      const auto table = lines_of.find(key);
      if (table == lines_of.end()) __builtin_trap();
      last_table = &finding.table;
      table_lines = table->second;
    }
    if (finding.line == 0 || finding.line > table_lines) __builtin_trap();
    if (static_cast<size_t>(finding.kind) >= check::kKinds) __builtin_trap();
  }
  return 0;
}
