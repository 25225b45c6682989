/*
 * Joins level records from two binary files side by side into one file, and checks the result byte
 * by byte. Each joined record is 544 bytes from levels.bin followed by 156 from leveldefs.bin,
 * behind a four-byte count. The count written at the head comes from leveldefs.bin, while the
 * number of records written follows levels.bin, so the two can differ. Most tests use in-memory
 * streams through join(); the last one goes through real files and the scratch folder.
 */
#include "tables/level_join.h"

#include <gtest/gtest.h>

#include <sstream>

#include "base/files.h"
#include "support/fixture.h"

using fixture::Bin;

namespace {

struct Joined {
  bool ok;
  LevelJoinCounts counts;
  std::string bytes;
};

Joined join(const std::string& levels, const std::string& leveldefs) {
  std::istringstream levels_in(levels);
  std::istringstream leveldefs_in(leveldefs);
  std::ostringstream out;
  Joined joined{};
  joined.ok = join_level_records(levels_in, leveldefs_in, out, joined.counts);
  joined.bytes = out.str();
  return joined;
}

uint32_t head_of(const std::string& bytes) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  // The count is stored low byte first, and the string must hold at least four bytes. The top byte
  // is widened before the shift, because 128 or more shifted by 24 would not fit a signed int.
  return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

// n records of both parts, each record's first byte and last byte numbered.
Bin numbered(uint32_t record_size, uint32_t n, uint8_t base) {
  Bin bin(record_size);
  // The first byte identifies the record and wraps after 255. The 0xEE in the last byte shows that
  // a part was copied to its full length.
  for (uint32_t r = 0; r < n; ++r) bin.record().u8(0, static_cast<uint8_t>(base + r)).u8(record_size - 1, 0xEE);
  return bin;
}

}  // namespace

// Three records of 544 + 156 = 700 bytes behind the head make 4 + 3 * 700 = 2104. In each, byte
// 543 ends the first part and byte 544 begins the second.
TEST(LevelsJoin, ThreeRecordsEachGiveTheJoinedFile) {
  const Joined j = join(numbered(544, 3, 10).bytes(), numbered(156, 3, 20).bytes());
  ASSERT_TRUE(j.ok);
  ASSERT_EQ(j.bytes.size(), 2104U);
  EXPECT_EQ(head_of(j.bytes), 3U);
  for (size_t r = 0; r < 3; ++r) {
    const size_t at = 4 + r * 700;
    EXPECT_EQ(static_cast<uint8_t>(j.bytes[at]), 10 + r);
    EXPECT_EQ(static_cast<uint8_t>(j.bytes[at + 543]), 0xEE);
    EXPECT_EQ(static_cast<uint8_t>(j.bytes[at + 544]), 20 + r);
    EXPECT_EQ(static_cast<uint8_t>(j.bytes[at + 699]), 0xEE);
  }
}

TEST(LevelsJoin, CountsAndShortFiles) {
  struct Case {
    const char* what;
    std::string levels;
    std::string leveldefs;
    uint32_t head;    // the joined file's count: leveldefs.bin's
    uint32_t joined;  // records written: levels.bin's count
  };
  // bytes() with an argument writes that number as the head whatever the bin holds: one record
  // with a head of 4 still gives four joined records. Half a head of 02 00 counts as 2, and a
  // missing head counts as 0.
  const Case cases[] = {
      {"more leveldefs counted", numbered(544, 2, 1).bytes(), numbered(156, 3, 1).bytes(), 3, 2},
      {"fewer leveldefs counted", numbered(544, 3, 1).bytes(), numbered(156, 2, 1).bytes(), 2, 3},
      {"levels.bin short of its count", numbered(544, 1, 1).bytes(4), numbered(156, 4, 1).bytes(), 4, 4},
      {"no records in either file", numbered(544, 0, 1).bytes(2), numbered(156, 0, 1).bytes(2), 2, 2},
      {"levels.bin with half a head", std::string("\x02\x00", 2), numbered(156, 2, 1).bytes(), 2, 2},
      {"levels.bin without a head", std::string(), numbered(156, 2, 1).bytes(), 2, 0},
      {"leveldefs.bin without a head", numbered(544, 1, 1).bytes(), std::string(), 0, 1},
  };
  for (const Case& c : cases) {
    const Joined j = join(c.levels, c.leveldefs);
    ASSERT_TRUE(j.ok) << c.what;
    EXPECT_EQ(head_of(j.bytes), c.head) << c.what;
    EXPECT_EQ(j.counts.joined, c.joined) << c.what;
    // The size follows the records written and not the head, so a head of 3 over two joined
    // records gives 1404 bytes.
    EXPECT_EQ(j.bytes.size(), 4 + 700 * size_t{c.joined}) << c.what;
  }
}

TEST(LevelsJoin, MissingPartsAreZero) {
  // leveldefs.bin counts 3 records but holds one and a half: the rest of the parts are zero.
  std::string defs = numbered(156, 2, 20).bytes(3);
  // This keeps the head, one full record and the first 78 bytes of the second, whose closing 0xEE
  // is cut off. The join must still place that half at its normal offset.
  defs.resize(4 + 156 + 78);
  const Joined j = join(numbered(544, 3, 10).bytes(), defs);
  ASSERT_EQ(j.bytes.size(), 2104U);
  EXPECT_EQ(static_cast<uint8_t>(j.bytes[4 + 700 + 544]), 21);
  EXPECT_EQ(j.bytes.substr(4 + 700 + 544 + 78, 78), std::string(78, '\0'));
  EXPECT_EQ(static_cast<uint8_t>(j.bytes[4 + 1400]), 12);
  EXPECT_EQ(j.bytes.substr(4 + 1400 + 544, 156), std::string(156, '\0'));
}

TEST(LevelsJoin, AnyNumberOfRecordsIsJoined) {
  // More records than the 14,979 that fit 10 MiB: all of them are joined.
  const uint32_t n = kZeroFilledLevelLimit + 25;
  const Joined j = join(numbered(544, n, 0).bytes(), numbered(156, n, 0).bytes());
  ASSERT_TRUE(j.ok);
  EXPECT_EQ(j.counts.joined, n);
  ASSERT_EQ(j.bytes.size(), 4 + 700 * size_t{n});
  const size_t last = 4 + 700 * size_t{n - 1};
  // The record number is narrowed to a byte in the same way as in numbered(), so the two agree
  // after wrapping.
  EXPECT_EQ(static_cast<uint8_t>(j.bytes[last]), static_cast<uint8_t>(n - 1));
  EXPECT_EQ(static_cast<uint8_t>(j.bytes[last + 699]), 0xEE);
}

// The number joined is the count in levels.bin, capped at the limit or at the most records that
// either file holds, whichever is larger.
TEST(LevelsJoin, ACountPastTheDataZeroFillsOnlyUpToTheLimit) {
  // A head of 4 billion over 2 records: 14,979 records at most, never billions of zeros.
  Joined j = join(numbered(544, 2, 0).bytes(0xFFFFFFFFLL), numbered(156, 2, 0).bytes());
  ASSERT_TRUE(j.ok);
  EXPECT_EQ(j.counts.counted, 0xFFFFFFFFU);
  EXPECT_EQ(j.counts.joined, kZeroFilledLevelLimit);
  // Up to the limit a short file gives zero records, as the count says.
  j = join(numbered(544, 2, 0).bytes(kZeroFilledLevelLimit), numbered(156, 2, 0).bytes());
  EXPECT_EQ(j.counts.joined, kZeroFilledLevelLimit);
  EXPECT_EQ(j.bytes.size(), 4 + 700 * size_t{kZeroFilledLevelLimit});
  // Past it, records that one file still holds are joined.
  const uint32_t n = kZeroFilledLevelLimit + 3;
  // The head asks for 103 records past the limit and leveldefs.bin holds 3 past it, so joining
  // stops at those 3 even though levels.bin holds only two.
  j = join(numbered(544, 2, 0).bytes(n + 100), numbered(156, n, 0).bytes());
  EXPECT_EQ(j.counts.joined, n);
}

TEST(LevelsJoin, AFailedWriteIsReported) {
  std::istringstream levels(numbered(544, 2, 0).bytes());
  std::istringstream leveldefs(numbered(156, 2, 0).bytes());
  // A stream without a buffer starts in the bad state, so writing to it fails and the join must
  // return false.
  std::ostream broken(nullptr);
  LevelJoinCounts counts;
  EXPECT_FALSE(join_level_records(levels, leveldefs, broken, counts));
}

TEST(LevelsJoin, JoinedFileSitsInTheScratchFolderAndInputsAreFoundInAnyCase) {
  const fixture::TempDir dir;
  fixture::write_file(dir / "LEVELS.BIN", numbered(544, 3, 0).bytes());
  fixture::write_file(dir / "LevelDefs.bin", numbered(156, 3, 0).bytes());
  // This comes after both inputs are written and before the join looks for them by name.
  files::forget_input_folders();
  const std::string joined = join_level_files(dir.path().string());
  EXPECT_EQ(fixture::fs::path(joined), files::scratch_folder() / "temp_levels.bin");
  EXPECT_EQ(fixture::read_file(joined).size(), 2104U);
  EXPECT_FALSE(fixture::fs::exists(dir / "temp_levels.bin"));
  // The joined file has to be read before this call, since it goes away together with the scratch
  // folder.
  files::remove_scratch_folder();
  EXPECT_FALSE(fixture::fs::exists(fixture::fs::path(joined)));
}
