// monseq: the animation sequences of monsters, one record per frame; consecutive records share
// a sequence, whose number is held in bytes 0-1. Every sequence gets the key "mq" + its number;
// the monseq list holds each key once, in order of first appearance, for monstats. "mode" is a
// monster mode.
#include "base/registry.h"
#include "engine/conversion.h"
#include "engine/module_kit.h"
#include "lookups/declaration.h"
#include "tables/monster_support.h"

namespace {

constexpr int32_t kRecordSize = 6;

const Layout& layout() {
  static const Layout columns = {
      {"mode", 2, FT_UINT8, 1}, {"frame", 3, FT_UINT8, 1}, {"dir", 4, FT_UINT8, 1}, {"event", 5, FT_UINT8, 1},
  };
  return columns;
}

std::string sequence_key(const Record& record) { return generated_key("mq", record.u16(0)); }

// The key of the record before, so that the frames of one sequence do not search the list.
std::string g_previous_key;

// Phase 1: the sequence key, collected into the list when it is new.
bool collect_key(const Record& record, std::string_view header, uint32_t record_index, std::string_view,
                 std::string& cell) {
  if (header == "eol") return zero_cell(cell);
  if (header != "sequence") return false;
  cell = sequence_key(record);
  if (record_index == 0 || cell != g_previous_key) code_list(List::monseq).append_distinct(cell);
  g_previous_key = cell;
  return true;
}

bool write_key(const Record& record, std::string_view header, uint32_t, std::string_view, std::string& cell) {
  if (header == "eol") return zero_cell(cell);
  if (header != "sequence") return false;
  cell = sequence_key(record);
  return true;
}

const LookupColumns kLookups = {monster_mode_column("mode", 2, FT_UINT8)};

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "monseq",
      .table = "monseq",
      .record_size = kRecordSize,
      .layout = &layout(),
      .lookups = &kLookups,
      .accepted_columns = {"sequence", "eol"},
      .provides = {{List::monseq, "sequence", ListCodes::distinct}},
  };
  return declared;
}

int handle(const RunDirs& dirs, int phase) {
  // Phase 1 collects the list: its callbacks start the list again.
  const TableDeclaration& table = declaration();
  TableCallbacks callbacks = phase == 1 ? PROVIDER_CALLBACKS(List::monseq) : TableCallbacks{};
  switch (phase) {
    case 1:
      g_previous_key.clear();
      callbacks.fill_unlisted_column = collect_key;
      return convert_declared(dirs, table, std::move(callbacks));
    case 2:
      run_dependency("monmode");
      return 1;
    case 5:
      callbacks.override_column = resolved_by(*table.lookups);
      callbacks.fill_unlisted_column = write_key;
      return convert_declared(dirs, table, std::move(callbacks));
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(monseq, handle);
DECLARE_TABLE(monseq, declaration);
