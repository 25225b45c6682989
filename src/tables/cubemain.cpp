// cubemain: the recipes of the item-combining cube. Each recipe holds up to seven inputs and
// three outputs (output, output b, output c) as small binary records, each output with five
// property mods; the cells of inputs and outputs are written in the recipe notation of
// tables/cube_notation.h. Converted in phase 5 only. The level columns (lvl, plvl, ilvl and
// their b and c forms) show the levels of the output decoded last; "description" is "cm" + the
// record position.
#include "base/registry.h"
#include "engine/module_kit.h"
#include "lookups/declaration.h"
#include "tables/lookup_columns.h"
#include "tables/cube_notation.h"
#include "tables/item_refs.h"

namespace {

constexpr int32_t kRecordSize = 328;
constexpr uint32_t kInputs = 7;
constexpr uint32_t kModsPerOutput = 5;

// input N at 20 + 8(N - 1).
constexpr uint32_t input_offset(uint32_t n) { return 20 + 8 * (n - 1); }

// The three outputs: the record at its offset, then its five mods; mod N, param, min, max,
// chance at mods + 12(N - 1), + 4, + 6, + 8, + 10 (mod 1 at 100, b mod 1 at 184, c mod 5
// chance at 326).
struct Output {
  std::string_view column;      // "output", "output b", "output c"
  std::string_view mod_prefix;  // "", "b ", "c "
  uint32_t offset;
  uint32_t mods;
};
constexpr Output kOutputs[] = {{"output", "", 76, 100}, {"output b", "b ", 160, 184}, {"output c", "c ", 244, 268}};

constexpr uint32_t mod_offset(const Output& output, uint32_t n) { return output.mods + 12 * (n - 1); }

const Layout& layout() {
  static const Layout columns = [] {
    Layout l = {
        {"enabled", 0, FT_UINT8, 1}, {"ladder", 1, FT_UINT8, 1},      {"min diff", 2, FT_UINT8, 1},
        {"class", 3, FT_UINT8, 1},   {"op", 4, FT_UINT32, 4},         {"param", 8, FT_UINT32, 4},
        {"value", 12, FT_UINT32, 4}, {"numinputs", 16, FT_UINT16, 2}, {"version", 18, FT_UINT16, 2},
    };
    for (uint32_t n = 1; n <= kInputs; ++n) {
      l.add(numbered_header("input ", n), input_offset(n), FT_STRING, kCubeInputSize);
    }
    for (const Output& output : kOutputs) {
      l.add(output.column, output.offset, FT_STRING, kCubeOutputSize);
      const std::string stem = std::string(output.mod_prefix) + "mod ";
      for (uint32_t n = 1; n <= kModsPerOutput; ++n) {
        add_group(l, stem, n, mod_offset(output, n),
                  {{"", 0, FT_UINT32, 4},
                   {" param", 4, FT_UINT16, 2},
                   {" min", 6, FT_INT16, 2},
                   {" max", 8, FT_INT16, 2},
                   {" chance", 10, FT_UINT16, 2}});
      }
    }
    return l;
  }();
  return columns;
}

// The class, the property of every output's mods ("mod N", "b mod N", "c mod N"), and the
// inputs and outputs in the recipe notation, written by resolve_own below.
const LookupColumns kLookups = [] {
  LookupColumns made(layout());
  made.codes(List::playerclass, {"class"});
  for (const Output& output : kOutputs) {
    made.codes(List::properties, numbered(std::string(output.mod_prefix) + "mod ", 1, kModsPerOutput));
  }
  made.by_module(LookupKind::cube_input, numbered("input ", 1, kInputs));
  for (const Output& output : kOutputs) made.by_module(LookupKind::cube_output, {output.column});
  return made;
}();

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "cubemain",
      .table = "cubemain",
      .record_size = kRecordSize,
      .layout = &layout(),
      .lookups = &kLookups,
      .accepted_columns = {"description", "lvl", "b lvl", "c lvl", "plvl", "b plvl", "c plvl", "ilvl", "b ilvl",
                           "c ilvl", "*eol"},
  };
  return declared;
}

CellHandler resolve_own(std::string_view header) {
  if (const auto n = header_number(header, "input "); n && *n >= 1 && *n <= kInputs) {
    return cell_of([at = input_offset(*n)](const Record& record, std::string& cell) {
      cell = cube_input_cell(record, at);
      return true;
    });
  }
  for (const Output& output : kOutputs) {
    if (header == output.column) {
      return cell_of([&output](const Record& record, std::string& cell) {
        cell = cube_output_cell(record, output.offset, output.mod_prefix.empty());
        return true;
      });
    }
  }
  return {};
}

// The stored level a level column shows, or nothing for a column that is none.
std::optional<uint8_t> stored_level(std::string_view header) {
  const CubeOutputLevels& levels = cube_output_levels();
  for (const std::string_view prefix : {"", "b ", "c "}) {
    if (!header.starts_with(prefix)) continue;
    const std::string_view name = header.substr(prefix.size());
    if (name == "lvl") return levels.lvl;
    if (name == "plvl") return levels.plvl;
    if (name == "ilvl") return levels.ilvl;
  }
  return std::nullopt;
}

bool write_level(const Record&, std::string_view header, uint32_t, std::string_view, std::string& cell) {
  const auto level = stored_level(header);
  if (!level) return false;
  if (*level != 0) cell = std::to_string(*level);
  return true;
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 2: run_dependencies({"playerclass", "properties", "misc", "itemtypes", "uniqueitems", "setitems"}); return 1;
    case 5: {
      TableCallbacks callbacks;
      callbacks.override_column = resolved_by(*declaration().lookups, resolve_own);
      callbacks.fill_unlisted_column = fill_columns(
          {record_index_key("description", "cm", KeySource::always), write_level, end_of_line_writer("*eol")});
      return convert_declared(dirs, declaration(), std::move(callbacks));
    }
    default: return 1;
  }
}

}  // namespace

DECLARE_TABLE(cubemain, declaration);
REGISTER_MODULE(cubemain, handle);
REGISTER_TURN_STATE(cubemain, cube_output_levels());
