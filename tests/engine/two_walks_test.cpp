// A table held in memory by phase 1 is walked once with every callback called (its cells
// recorded, nothing else formatted) and made into text only when it is written: the text, the
// result and the log are those of the plain conversion, on every shape of template and .bin.
#include <gtest/gtest.h>

#include "base/log.h"
#include "engine/conversion.h"
#include "engine/module_kit.h"
#include "support/fixture.h"

using fixture::Bin;
using fixture::table;

namespace {

struct Converted {
  int result;
  std::string text;
  std::string log;
  int calls;  // callback calls
};

// The module's own cell formats, or (flags) a flag column and a looked-up column as the modules
// make them.
Converted convert(bool two_walks, const std::string& tmpl, const std::string& bin, bool keyed, bool flags) {
  const fixture::TempDir dir;
  const std::string log_path = (dir / "log.txt").string();
  Layout layout = {{"n", 0, FT_UINT32, 4}, {"s", 4, FT_INT8, 1}, {"t", 5, FT_STRING, 3}, {"o", 4, FT_UINT8, 1}};
  if (flags) {
    layout.add_flag("f", 0, 4, 1);
  } else {
    layout.add("f", 0, FT_CUSTOM, 4);
  }
  int calls = 0;
  TableCallbacks callbacks;
  // Collectors and cells made by callbacks: some made, some left to the engine, with blanks.
  callbacks.override_column = [&calls, flags](std::string_view header) -> CellHandler {
    if (flags && header == "s") {
      LookedUpCell cell;
      cell.lookup = [](const void*, uint32_t offset, const Record& record) {
        return std::string_view("even  odd").substr(record.u8(offset) % 2 * 6);
      };
      cell.offset = 4;
      return cell;
    }
    if (header != "o") return {};
    return [&calls](const Record& record, uint32_t index, std::string_view cell, std::string& made) {
      ++calls;
      if (index % 3 == 1) return false;
      made = std::string(cell) + "/" + std::to_string(record.u8(4)) + "  ";
      return true;
    };
  };
  callbacks.fill_unlisted_column = [&calls](std::string_view header) -> CellHandler {
    if (header != "k") return {};
    return [&calls](const Record&, uint32_t index, std::string_view cell, std::string& made) {
      ++calls;
      if (index == 2) return false;
      made = "key" + std::to_string(index) + (cell.empty() ? "" : "<" + std::string(cell) + ">") + " ";
      return true;
    };
  };
  if (flags) {
    callbacks.format_custom = format_flags_only;
  } else {
    callbacks.format_custom = [&calls](const Record& record, const ColumnDescriptor&, std::string_view,
                                       std::string& made) {
      ++calls;
      made = std::to_string(record.u32(0) % 2) + " ";
    };
  }
  if (keyed) callbacks.key_of_record = [](const Record& record) { return std::string(record.text(5, 3)); };
  const TableText input{"t", tmpl, bin, "t.txt", "t.bin", 8};
  log_open(log_path);
  std::string text;
  const int result = two_walks ? convert_table_text_in_two_walks(input, layout, &callbacks, text)
                               : convert_table_text(input, layout, &callbacks, text);
  log_close();
  return {result, text, fixture::read_file(log_path), calls};
}

std::string records(uint32_t count, int64_t claimed = -1, size_t cut = 0) {
  Bin bin(8);
  static const char* const kKeys[] = {"a", "b", "zz", "c", "a", ""};
  for (uint32_t r = 0; r < count; ++r) {
    bin.record().u32(0, r * 37 % 5).u8(4, static_cast<uint8_t>(250 + r)).text(5, kKeys[r % 6]);
  }
  std::string bytes = bin.bytes(claimed);
  bytes.resize(bytes.size() - std::min(cut, bytes.size()));
  return bytes;
}

// Rows of long cells, each with a control character or a lone "\r" at the row's own distance from
// the start of its cells.
std::string long_rows() {
  std::string text;
  const std::string filler = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (size_t r = 0; r < 40; ++r) {
    std::string cell = filler.substr(0, 18 + r % 19);
    cell.insert(r % cell.size(), 1, "\x01\n\r\x0c"[r % 4]);
    for (int c = 0; c < 7; ++c) text += (c == 0 ? "" : "\t") + cell;
    text += "\r\n";
  }
  return text;
}

}  // namespace

TEST(TwoWalks, SameTextResultAndLogAsThePlainConversion) {
  const std::string header = "n\ts\tt\tk\tf\to\tx\r\n";
  const std::string rows = table({{"1", "2", "3", "", "5", "six", "seven"},
                                  {"a", "b", "c", "d", "e", "f", "g"},
                                  {"zz", "", "", "k2", "", "", ""},
                                  {"c", "lone\rcell", "x", "y", "z", "w", "v"}});
  const struct {
    const char* what;
    std::string tmpl;
    std::string bin;
  } cases[] = {
      {"rows and blank rows past them", header + rows, records(9)},
      {"no records", header + rows, records(0)},
      {"short rows", header + "a\tb\r\nc\r\n" + rows + "d\te\tf\tg\th\r\n", records(7)},
      {"an Expansion row", header + "a\r\nb\r\nExpansion\t\t\t\t\t\t\r\n" + rows, records(6)},
      {"an Expansion row where the .bin ends",
       header + "a\r\nb\r\nc\r\nExpansion\t\t\t\t\t\t\r\n" + rows, records(3, 8)},
      {"a .bin cut inside a record", header + rows, records(5, -1, 3)},
      {"a head alone", header + rows, records(0, -1).substr(0, 4)},
      {"no head", header + rows, "ab"},
      {"a header alone", header, records(4)},
      {"unknown header cells", "n\tq\tk\to\r\n" + rows, records(4)},
      // Cells longer than the row walk's sixteen-byte steps, a control character or a lone "\r" at
      // every distance from the cell's start (the callback columns k and o show what the walk
      // found).
      {"long cells with control characters", header + long_rows(), records(40)},
  };
  for (const auto& c : cases) {
    for (const bool keyed : {false, true}) {
      for (const bool flags : {false, true}) {
        SCOPED_TRACE(std::string(c.what) + (keyed ? ", keyed" : "") + (flags ? ", flags" : ""));
        const Converted plain = convert(false, c.tmpl, c.bin, keyed, flags);
        const Converted walked = convert(true, c.tmpl, c.bin, keyed, flags);
        EXPECT_EQ(walked.result, plain.result);
        EXPECT_EQ(walked.text, plain.text);
        EXPECT_EQ(walked.log, plain.log);
        EXPECT_EQ(walked.calls, plain.calls);  // each callback once per cell, none when written
      }
    }
  }
}
