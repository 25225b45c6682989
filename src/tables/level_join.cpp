#include "tables/level_join.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>

#include "base/files.h"
#include "base/log.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kJoinBufferSize = size_t{1} << 20;

// Reads up to size bytes; what the stream does not hold stays as it was (zero).
size_t read_up_to(std::istream& in, char* data, size_t size) {
  if (!in) return 0;
  in.read(data, static_cast<std::streamsize>(size));
  return static_cast<size_t>(in.gcount());
}

uint32_t read_count(std::istream& in) {
  std::array<unsigned char, 4> bytes{};
  read_up_to(in, reinterpret_cast<char*>(bytes.data()), bytes.size());
  return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
         (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

}  // namespace

bool join_level_records(std::istream& levels, std::istream& leveldefs, std::ostream& joined,
                        LevelJoinCounts& counts) {
  counts = LevelJoinCounts{};
  counts.counted = read_count(levels);
  std::array<char, 4> head{};
  read_up_to(leveldefs, head.data(), head.size());
  joined.write(head.data(), head.size());

  std::array<char, kJoinedLevelSize> slot;
  uint32_t r = 0;
  for (; r < counts.counted && joined; ++r) {
    slot.fill(0);
    const size_t got = read_up_to(levels, slot.data(), kLevelsPartSize) +
                       read_up_to(leveldefs, slot.data() + kLevelsPartSize, kLevelDefsPartSize);
    if (got == 0) break;  // both files are read to their end
    joined.write(slot.data(), slot.size());
    ++counts.joined;
  }
  // The records still counted hold no byte of either file: zero records, up to the limit, written
  // in blocks (a head claiming billions of records over short files gives 10 MiB of them).
  static const std::array<char, kJoinedLevelSize * 64> zeros{};
  uint32_t zero_records = std::max(r, std::min(counts.counted, kZeroFilledLevelLimit)) - r;
  while (zero_records > 0 && joined) {
    const uint32_t block = std::min<uint32_t>(zero_records, zeros.size() / kJoinedLevelSize);
    joined.write(zeros.data(), static_cast<std::streamsize>(block * kJoinedLevelSize));
    counts.joined += block;
    zero_records -= block;
  }
  joined.flush();
  return static_cast<bool>(joined);
}

std::string join_level_files(const std::string& bin_dir) {
  const fs::path levels_path = files::find_input(bin_dir, "levels.bin");
  const fs::path leveldefs_path = files::find_input(bin_dir, "leveldefs.bin");
  std::ifstream levels(levels_path, std::ios::binary);
  std::ifstream leveldefs(leveldefs_path, std::ios::binary);
  if (!levels || !leveldefs) {
    LOG_FILE_ERROR("failed to read bin\r\n", (!levels ? levels_path : leveldefs_path).string());
    return {};
  }
  const fs::path scratch = files::scratch_folder();
  const fs::path joined_path = scratch / "temp_levels.bin";  // the bare name when there is no scratch folder
  // Written in large blocks: the joined file is made again at every phase of the module (the
  // buffer outlives the stream).
  const auto buffer = std::make_unique_for_overwrite<char[]>(kJoinBufferSize);
  std::ofstream joined;
  joined.rdbuf()->pubsetbuf(buffer.get(), static_cast<std::streamsize>(kJoinBufferSize));
  if (!scratch.empty()) joined.open(joined_path, std::ios::binary | std::ios::trunc);
  if (!joined) {
    LOG_FILE_ERROR("failed to write the joined level file\r\n", joined_path.string());
    return {};
  }
  LevelJoinCounts counts;
  const bool written = join_level_records(levels, leveldefs, joined, counts);
  joined.close();
  if (!written || !joined) {
    LOG_FILE_ERROR("failed to write the joined level file\r\n", joined_path.string());
    return {};
  }
  if (counts.joined < counts.counted) {
    log_printf("levels.bin counts %u records; the %u after the first %u are in neither levels.bin nor "
               "leveldefs.bin and were not joined\r\n",
               counts.counted, counts.counted - counts.joined, counts.joined);
  }
  return joined_path.string();
}
