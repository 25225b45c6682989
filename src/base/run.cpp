/*
 * Keeps the folders and the offset as file-local globals, which the accessors below read and
 * replace whole.
 */
#include "base/run.h"

#include "base/files.h"

namespace {

RunDirs g_dirs;
int32_t g_tc_offset = 0;

}  // namespace

void set_run_dirs(const RunDirs& dirs) {
  g_dirs = dirs;
  files::forget_input_folders();
}
const RunDirs& run_dirs() { return g_dirs; }

int32_t tc_offset() { return g_tc_offset; }
void set_tc_offset(int32_t value) { g_tc_offset = value; }
