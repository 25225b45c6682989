#include "sample_kit.h"

#include <algorithm>
#include <array>
#include <optional>

namespace samples {

namespace {

std::map<std::string, SampleWriter>& writers() {
  static std::map<std::string, SampleWriter> all;
  return all;
}

// The compiled formula files: raw streams of formulas, no record head.
constexpr std::array<std::string_view, 4> kFormulaFiles = {"itemscode.bin", "misscode.bin", "skillscode.bin",
                                                           "skilldesccode.bin"};

// The string key files and the number of lines each holds at the large scale.
struct StringFile {
  std::string_view name;
  uint32_t large_lines;
};
constexpr std::array<StringFile, 3> kStringFiles = {{{"string.txt", kLargeStringLines},
                                                     {"patchstring.txt", kLargeStringLines},
                                                     {"expansionstring.txt", kLargeExpansionStringLines}}};

// leveldefs.bin holds the second part of each levels.bin record: it is repeated with levels.
constexpr std::string_view kLevels = "levels";
constexpr std::string_view kLevelDefs = "leveldefs.bin";

// Bytes that the repeated copies of a table hold as 0. The itemtypes records with a treasure
// class set the run's tc offset (32 per such type): copies that made treasure classes of their
// own would move every treasure-class reference of the set.
struct ClearedField {
  std::string_view table;
  size_t offset;
  size_t width;
};
constexpr std::array<ClearedField, 1> kClearedInCopies = {{{"itemtypes", 29, 1}}};

constexpr std::string_view kLineEnd = "\r\n";

uint64_t mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

uint64_t name_hash(std::string_view name) {
  uint64_t hash = 0xCBF29CE484222325ULL;
  for (char c : name) hash = (hash ^ static_cast<uint8_t>(c)) * 0x100000001B3ULL;
  return hash;
}

// How far copy k (k >= 1) of the named table is rotated, below count.
size_t rotation(const SampleOptions& options, std::string_view table, uint32_t copy, size_t count) {
  if (count == 0) return 0;
  return static_cast<size_t>(mix(mix(options.seed ^ name_hash(table)) + copy) % count);
}

uint32_t read_u32(std::string_view bytes) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << (8 * i);
  return value;
}

void append_u32(std::string& out, uint64_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// A template cut into its header line and its rows, without their line ends; nullopt when the
// text does not end in a line end.
struct TemplateLines {
  std::string_view header;
  std::vector<std::string_view> rows;
};
std::optional<TemplateLines> split_lines(std::string_view text) {
  if (text.size() < kLineEnd.size() || text.substr(text.size() - kLineEnd.size()) != kLineEnd) return std::nullopt;
  TemplateLines lines;
  bool first = true;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find(kLineEnd, start);
    const std::string_view line = text.substr(start, end - start);
    if (first) {
      lines.header = line;
      first = false;
    } else {
      lines.rows.push_back(line);
    }
    start = end + kLineEnd.size();
  }
  return lines;
}

bool is_expansion_row(std::string_view row) { return row.substr(0, 9) == "Expansion"; }

// The fixed-size records of a compiled table; nullopt when the file is not count + records.
struct Records {
  uint32_t count = 0;
  size_t size = 0;
  std::string_view bytes;  // the records, without the head
  std::string_view at(size_t i) const { return bytes.substr(i * size, size); }
};
std::optional<Records> split_records(std::string_view bin) {
  if (bin.size() < 4) return std::nullopt;
  Records records;
  records.count = read_u32(bin);
  records.bytes = bin.substr(4);
  if (records.count == 0 || records.bytes.size() % records.count != 0) return std::nullopt;
  records.size = records.bytes.size() / records.count;
  return records;
}

// Copy k of the records in the order of its rotation: the record at position j of the copy.
size_t source_of(size_t j, size_t shift, size_t count) { return (j + shift) % count; }

std::string scale_records(const Records& records, std::string_view table, const SampleOptions& options) {
  std::string out;
  out.reserve(4 + records.bytes.size() * options.scale);
  append_u32(out, static_cast<uint64_t>(records.count) * options.scale);
  out.append(records.bytes);
  for (uint32_t k = 1; k < options.scale; ++k) {
    const size_t shift = rotation(options, table, k, records.count);
    for (size_t j = 0; j < records.count; ++j) {
      std::string record(records.at(source_of(j, shift, records.count)));
      for (const ClearedField& field : kClearedInCopies) {
        if (field.table == table && field.offset + field.width <= record.size()) {
          std::fill_n(record.begin() + static_cast<std::ptrdiff_t>(field.offset), field.width, '\0');
        }
      }
      out += record;
    }
  }
  return out;
}

// The template of a scaled record table. Record j of a copy pairs with the row the scale-1
// record pairs with (the (j + 1)-th row that is no Expansion row, or a blank row).
std::string scale_template(const TemplateLines& lines, uint32_t count, std::string_view table,
                           const SampleOptions& options) {
  const size_t cells = static_cast<size_t>(std::count(lines.header.begin(), lines.header.end(), '\t')) + 1;
  const std::string blank(cells - 1, '\t');
  std::vector<std::string_view> data;  // the rows records pair with, in order
  size_t paired_end = lines.rows.size();  // the rows up to the last one a record pairs with
  for (size_t i = 0; i < lines.rows.size(); ++i) {
    if (is_expansion_row(lines.rows[i])) continue;
    if (data.size() == count) {
      paired_end = i;
      break;
    }
    data.push_back(lines.rows[i]);
  }
  std::string out;
  auto add_line = [&out](std::string_view line) {
    out += line;
    out += kLineEnd;
  };
  add_line(lines.header);
  for (size_t i = 0; i < paired_end; ++i) add_line(lines.rows[i]);
  for (size_t j = data.size(); j < count; ++j) add_line(blank);
  for (uint32_t k = 1; k < options.scale; ++k) {
    const size_t shift = rotation(options, table, k, count);
    for (size_t j = 0; j < count; ++j) {
      const size_t source = source_of(j, shift, count);
      add_line(source < data.size() ? data[source] : std::string_view(blank));
    }
  }
  for (size_t i = paired_end; i < lines.rows.size(); ++i) add_line(lines.rows[i]);
  return out;
}

// Where each formula of a formula stream ends (one past its end tag).
std::vector<size_t> formula_ends(std::string_view stream) {
  std::vector<size_t> ends;
  size_t at = 0;
  while (at < stream.size()) {
    const auto tag = static_cast<uint8_t>(stream[at++]);
    switch (tag) {
      case 0: ends.push_back(at); break;  // end of a formula
      case 1:                             // function call and its number
      case 4:                             // calc reference
      case 7: at += 1; break;             // 8-bit constant
      case 8: at += 2; break;             // 16-bit constant
      case 9: at += 4; break;             // 32-bit constant
      default: break;                     // an operator
    }
  }
  return ends;
}

std::string scale_formulas(std::string_view stream, std::string_view name, const SampleOptions& options) {
  const std::vector<size_t> ends = formula_ends(stream);
  if (ends.empty()) return std::string(stream);
  const uint64_t target = static_cast<uint64_t>(kLargeFormulas) * options.scale / kLargeScale;
  const uint64_t copies = std::max<uint64_t>(1, target / ends.size());
  std::vector<std::string_view> formulas;
  for (size_t i = 0, start = 0; i < ends.size(); start = ends[i], ++i) {
    formulas.push_back(stream.substr(start, ends[i] - start));
  }
  std::string out(stream.substr(0, ends.back()));
  for (uint32_t k = 1; k < copies; ++k) {
    const size_t shift = rotation(options, name, k, formulas.size());
    for (size_t j = 0; j < formulas.size(); ++j) out += formulas[source_of(j, shift, formulas.size())];
  }
  out += stream.substr(ends.back());  // an unfinished formula stays last
  return out;
}

std::string scale_string_file(std::string_view text, const StringFile& file, const SampleOptions& options) {
  const std::optional<TemplateLines> lines = split_lines(text);
  if (!lines) return std::string(text);
  std::vector<std::string_view> all = lines->rows;
  all.insert(all.begin(), lines->header);
  const uint64_t target =
      std::min<uint64_t>(file.large_lines, static_cast<uint64_t>(file.large_lines) * options.scale / kLargeScale);
  std::string out(text);
  for (uint32_t k = 1; all.size() * k < target; ++k) {
    const size_t shift = rotation(options, file.name, k, all.size());
    for (size_t j = 0; j < all.size() && all.size() * k + j < target; ++j) {
      out += all[source_of(j, shift, all.size())];
      out += kLineEnd;
    }
  }
  return out;
}

template <typename List>
bool listed(const List& list, std::string_view name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

void SampleDirs::write_template(std::string_view name, std::string_view text) const {
  const std::string file = std::string(name) + ".txt";
  if (files != nullptr) {
    files->templates[file] = std::string(text);
  } else {
    fixture::write_file(template_dir / file, text);
  }
}

void SampleDirs::write_bin(std::string_view name, std::string_view bytes) const {
  const std::string file = std::string(name) + ".bin";
  if (files != nullptr) {
    files->bins[file] = std::string(bytes);
  } else {
    fixture::write_file(bin_dir / file, bytes);
  }
}

std::string rows_named(const std::vector<std::string>& header, std::initializer_list<std::string_view> names,
                       std::string_view last_cell) {
  std::vector<std::vector<std::string>> rows = {header};
  for (const std::string_view name : names) {
    std::vector<std::string> row(header.size());
    row.front() = name;
    if (!last_cell.empty()) row.back() = last_cell;
    rows.push_back(std::move(row));
  }
  return table(rows);
}

bool register_sample(std::string_view name, SampleWriter writer) {
  writers()[std::string(name)] = writer;
  return true;
}

SampleFiles make_samples() {
  SampleFiles files;
  const SampleDirs dirs{{}, {}, &files};
  for (const auto& [name, writer] : writers()) writer(dirs);
  return files;
}

SampleFiles scale_samples(const SampleFiles& base, const SampleOptions& options) {
  if (options.scale <= 1) return base;
  SampleFiles scaled = base;
  for (const StringFile& file : kStringFiles) {
    if (auto found = base.templates.find(std::string(file.name)); found != base.templates.end()) {
      scaled.templates[found->first] = scale_string_file(found->second, file, options);
    }
  }
  for (const auto& [file, bytes] : base.bins) {
    if (listed(kFormulaFiles, file)) {
      scaled.bins[file] = scale_formulas(bytes, file, options);
      continue;
    }
    const std::string table = file.substr(0, file.size() - 4);
    const auto tmpl = base.templates.find(table + ".txt");
    const std::optional<Records> records = split_records(bytes);
    if (tmpl == base.templates.end() || !records) continue;  // kept as it is
    const std::optional<TemplateLines> lines = split_lines(tmpl->second);
    if (!lines) continue;
    scaled.bins[file] = scale_records(*records, table, options);
    scaled.templates[tmpl->first] = scale_template(*lines, records->count, table, options);
    if (table == kLevels) {
      if (auto defs = base.bins.find(std::string(kLevelDefs)); defs != base.bins.end()) {
        if (const std::optional<Records> def_records = split_records(defs->second)) {
          scaled.bins[defs->first] = scale_records(*def_records, table, options);
        }
      }
    }
  }
  return scaled;
}

int write_all_samples(const SampleDirs& dirs, const SampleOptions& options) {
  const SampleFiles files = scale_samples(make_samples(), options);
  std::filesystem::create_directories(dirs.template_dir);
  std::filesystem::create_directories(dirs.bin_dir);
  for (const auto& [name, text] : files.templates) fixture::write_file(dirs.template_dir / name, text);
  for (const auto& [name, bytes] : files.bins) fixture::write_file(dirs.bin_dir / name, bytes);
  return static_cast<int>(writers().size());
}

}  // namespace samples
