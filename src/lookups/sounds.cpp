// sounds: the game's sounds. A record is only the sound's Index; the "Sound" column gets the
// generated key "so" + record position, and the list holds that key at entry Index. The other
// sound columns are copied from the template rows. The text-only table SoundEnviron goes to the
// output directory unchanged.
#include "base/registry.h"
#include "engine/conversion.h"
#include "engine/module_kit.h"
#include "lookups/declaration.h"
#include "lookups/key_table.h"

namespace {

const Layout& layout() {
  static const Layout columns = {{"Index", 0, FT_UINT16, 2}};
  return columns;
}

const TableDeclaration& declaration() {
  static const TableDeclaration declared = {
      .module = "sounds",
      .table = "sounds",
      .record_size = 2,
      .layout = &layout(),
      .lookups = nullptr,
      .accepted_columns = {"Sound"},
      .not_used_columns = {"FileName",   "Volume",     "Group Size", "Loop",      "Fade In",  "Fade Out",
                           "Defer Inst", "Stop Inst",  "Duration",   "Compound",  "Reverb",   "Falloff",
                           "Cache",      "Async Only", "Priority",   "Stream",    "Stereo",   "Tracking",
                           "Solo",       "Music Vol",  "Block 1",    "Block 2",   "Block 3"},
      .provides = {{List::sounds, "Sound", ListCodes::generated}},
  };
  return declared;
}

bool collect_sound(const Record& record, std::string_view header, uint32_t record_index, std::string_view,
                   std::string& cell) {
  if (header != "Sound") return false;
  cell = generated_key("so", record_index);
  code_list(List::sounds).place(record.u16(0), cell);
  return true;
}

int handle(const RunDirs& dirs, int phase) {
  switch (phase) {
    case 1: {
      if (copy_text_table(dirs, "SoundEnviron") == 0) return 0;
      TableCallbacks callbacks = PROVIDER_CALLBACKS(List::sounds);
      callbacks.fill_unlisted_column = collect_sound;
      return convert_declared(dirs, declaration(), std::move(callbacks));
    }
    default: return 1;
  }
}

}  // namespace

REGISTER_MODULE(sounds, handle);
DECLARE_TABLE(sounds, declaration);
