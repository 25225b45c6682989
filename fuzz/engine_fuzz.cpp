// Fuzzes the conversion engine: template bytes and .bin bytes through a layout with every field
// type and all nine callbacks set. Input: byte 0 the record size (1..64) and pairing mode,
// bytes 1-2 the template length (little-endian), then the template, then the .bin.
#include <cstdint>
#include <string>

#include "engine/conversion.h"
#include "engine/module_kit.h"
#include "fuzz_kit.h"
#include "lookups/code_list.h"

namespace {

const Layout& layout() {
  static const Layout columns = [] {
    Layout made = {
        {"i32", 0, FT_INT32, 4},  {"u32", 4, FT_UINT32, 4}, {"i16", 8, FT_INT16, 2},  {"u16", 10, FT_UINT16, 2},
        {"i8", 12, FT_INT8, 1},   {"u8", 13, FT_UINT8, 1},  {"str", 14, FT_STRING, 16}, {"custom", 30, FT_CUSTOM, 2},
        {"o", 0, FT_UINT32, 4},   {"far", 200, FT_UINT32, 4}, {"wide str", 40, FT_STRING, 4000},
        {"odd type", 0, static_cast<FieldType>(42), 4},
    };
    add_flag_columns(made, {{"f0", 32, 0}, {"f9", 32, 9}, {"f31", 32, 31}}, 4);
    return made;
  }();
  return columns;
}

TableCallbacks callbacks(bool keyed) {
  TableCallbacks set;
  CodeList& list = code_list(List::monplace);
  if (keyed) set.key_of_record = [](const Record& record) { return std::string(record.text(14, 16)) + "  "; };
  set.override_column = [](const Record& record, std::string_view header, std::string_view cell, std::string& out) {
    if (header != "o") return false;
    // A code-list entry that fills its whole width has no terminating zero: append the view.
    out = std::string(cell);
    out += code_text(List::monplace, record.u16(0));
    out += "   ";
    return true;
  };
  set.format_custom = [](const Record& record, const ColumnDescriptor& column, std::string_view, std::string& cell) {
    if (!format_flag_bit(record, column, cell)) cell = std::to_string(record.u16(column.offset));
  };
  // Asked once per column, as most modules' hooks are (the override above is the per-cell form):
  // only "u" and "seq" get handlers.
  set.fill_unlisted_column = [&list](std::string_view header) -> CellHandler {
    if (header == "u") {
      return [&list](const Record& record, uint32_t index, std::string_view, std::string& out) {
        list.place(record.u16(0), generated_key("me", index));
        out = generated_key("me", index);
        return true;
      };
    }
    if (header == "seq") {
      return [&list](const Record&, uint32_t, std::string_view cell, std::string&) {
        list.append(cell);
        return false;
      };
    }
    return {};
  };
  set.on_record_count = list.allocator();
  set.release_list = [&list] { list.release(); };
  set.not_used_columns = {"nu", "*desc"};
  set.not_parsed_columns = {"np"};
  set.accepted_columns = {"u", "seq"};
  return set;
}

void make_seeds(const std::filesystem::path& dir, const std::filesystem::path& examples) {
  const std::string tmpl = fuzz_kit::read_file(examples / "template" / "arena.txt");
  const std::string bin = fuzz_kit::read_file(examples / "bin" / "arena.bin");
  std::string seed(1, static_cast<char>(28));
  seed += static_cast<char>(tmpl.size() & 0xFF);
  seed += static_cast<char>((tmpl.size() >> 8) & 0xFF);
  fuzz_kit::write_seed(dir, "arena", seed + tmpl + bin);
  const std::string own = "i32\tu\to\tcustom\tf9\tstr\tseq\tnu\tnp\tx\r\n1\t2\t3\t4\t5\t6\t7\t8\t9\t10\r\nExpansion\r\n";
  std::string records(4, '\0');
  records[0] = 3;
  for (int i = 0; i < 3 * 40; ++i) records += static_cast<char>(i * 7);
  for (const int mode : {40, 40 + 128}) {
    std::string mine(1, static_cast<char>(mode));
    mine += static_cast<char>(own.size());
    mine += '\0';
    fuzz_kit::write_seed(dir, "own" + std::to_string(mode), mine + own + records);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_kit::initialize(make_seeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const int32_t record_size = 1 + (data[0] & 0x3F);
  const bool keyed = (data[0] & 0x80) != 0;
  const size_t template_size = std::min<size_t>(size - 3, data[1] | (data[2] << 8));
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 3, size - 3);
  // The template as the engine reads it from a file: line ends, byte-order mark, last line.
  std::string tmpl(bytes.substr(0, template_size));
  read_template_as_crlf(tmpl, "fuzz.txt");
  const TableText input{"fuzz", tmpl, bytes.substr(template_size), "fuzz.txt", "fuzz.bin", record_size};
  reset_code_lists();
  const TableCallbacks set = callbacks(keyed);
  std::string out;
  convert_table_text(input, layout(), &set, out);
  // Nothing stays allocated from one input to the next (libFuzzer runs an input again to look
  // for a leak when it does).
  reset_code_lists();
  return 0;
}
