// Fuzzes the level join on in-memory streams: the input is split into levels.bin and
// leveldefs.bin (bytes 0-1 the length of levels.bin, little-endian; the rest is leveldefs.bin).
// The joined file is counted, not kept: a head claiming many records over short files joins
// 10 MiB of zero records, which would cost far more to store than to check.
#include <algorithm>
#include <cstdint>
#include <sstream>
#include <streambuf>
#include <string>

#include "fuzz_kit.h"
#include "tables/level_join.h"

namespace {

void make_seeds(const std::filesystem::path& dir, const std::filesystem::path& examples) {
  const std::string levels = fuzz_kit::read_file(examples / "bin" / "levels.bin");
  const std::string leveldefs = fuzz_kit::read_file(examples / "bin" / "leveldefs.bin");
  const std::string length = {static_cast<char>(levels.size() & 0xFF), static_cast<char>((levels.size() >> 8) & 0xFF)};
  fuzz_kit::write_seed(dir, "examples", length + levels + leveldefs);
  fuzz_kit::write_seed(dir, "huge head", std::string("\x04\x00\xFF\xFF\xFF\xFF\x02\x00\x00\x00", 10));
}

// An output that counts the bytes written to it.
class CountingBuffer : public std::streambuf {
 public:
  size_t size() const { return size_; }

 protected:
  std::streamsize xsputn(const char*, std::streamsize count) override {
    size_ += static_cast<size_t>(count);
    return count;
  }
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    ++size_;
    return c;
  }

 private:
  size_t size_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_kit::initialize(make_seeds);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
  const size_t first = std::min<size_t>(bytes.size(), data[0] | (data[1] << 8));
  std::istringstream levels(bytes.substr(0, first));
  std::istringstream leveldefs(bytes.substr(first));
  CountingBuffer joined_bytes;
  std::ostream joined(&joined_bytes);
  LevelJoinCounts counts;
  if (!join_level_records(levels, leveldefs, joined, counts)) __builtin_trap();
  const size_t written = joined_bytes.size();
  if (counts.joined > counts.counted || written != 4 + static_cast<size_t>(counts.joined) * kJoinedLevelSize) {
    __builtin_trap();
  }
  // Past the zero-filled records, every joined record holds at least one byte of the inputs.
  if (counts.joined > kZeroFilledLevelLimit && counts.joined - kZeroFilledLevelLimit > bytes.size()) __builtin_trap();
  return 0;
}
