// The joined level file. The game keeps every level in two parallel files of the bin
// directory: levels.bin holds bytes 0-543 of each level record, leveldefs.bin bytes 544-699.
// The levels module joins them, record by record, into temp_levels.bin (leveldefs.bin's record
// count, then one 700-byte record per record counted in levels.bin) in the run's scratch folder
// and converts that file; the bin folder is only read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

inline constexpr size_t kLevelsPartSize = 544;
inline constexpr size_t kLevelDefsPartSize = 156;
inline constexpr size_t kJoinedLevelSize = kLevelsPartSize + kLevelDefsPartSize;
// Parts missing from short files are joined as zero bytes for the first this many records
// (as many as 10 MiB holds after the count). Past them, records for which neither file holds
// a byte end the join, so that a head claiming billions of records cannot fill the disk.
inline constexpr uint32_t kZeroFilledLevelLimit = 14979;

struct LevelJoinCounts {
  uint32_t counted = 0;  // the record count of levels.bin
  uint32_t joined = 0;   // joined records written
};

// Streams the join from the two inputs into joined. Missing bytes (a head or record part the
// file is too short for) read as zero. Returns false when writing fails.
bool join_level_records(std::istream& levels, std::istream& leveldefs, std::ostream& joined,
                        LevelJoinCounts& counts);

// The join step of the levels module, run at the start of every phase: reads levels.bin and
// leveldefs.bin of the bin directory (in any capitalisation) and (re)writes temp_levels.bin in
// the run's scratch folder. The joined file's path on success; empty after an error report
// when a file cannot be opened or written.
std::string join_level_files(const std::string& bin_dir);
