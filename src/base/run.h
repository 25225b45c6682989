// The state of one run that every module may read: the three folders it works in and the
// treasure-class offset (set from -tc, replaced by the item types table once converted).
#pragma once

#include <cstdint>
#include <string>

struct RunDirs {
  std::string template_dir;
  std::string bin_dir;
  std::string output_dir;
};

// Sets the run's folders; the input folders are listed afresh for the new run.
void set_run_dirs(const RunDirs& dirs);
const RunDirs& run_dirs();

int32_t tc_offset();
void set_tc_offset(int32_t value);
