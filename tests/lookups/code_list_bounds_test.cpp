// Bounds of the code lists: distinct filling stays linear in the number of texts it is given
// (monseq hands it one sequence key per frame, up to 65 536 different keys).
#include <gtest/gtest.h>

#include <string>

#include "engine/module_kit.h"
#include "lookups/code_list.h"

TEST(CodeListBounds, DistinctFillingOfManyKeys) {
  CodeList list("fuzzseq", 32);
  constexpr uint32_t kKeys = 65536;
  list.allocate(3 * kKeys);
  // Every key, then every key again in another order, then the first ones once more.
  for (uint32_t n = 0; n < kKeys; ++n) list.append_distinct(generated_key("mq", n));
  for (uint32_t n = kKeys; n > 0; --n) list.append_distinct(generated_key("mq", n - 1));
  for (uint32_t n = 0; n < 100; ++n) list.append_distinct(generated_key("mq", n));
  ASSERT_EQ(list.count(), kKeys);
  for (uint32_t n = 0; n < kKeys; n += 4099) EXPECT_EQ(list.at(n), generated_key("mq", n));
  EXPECT_EQ(list.at(kKeys), std::nullopt);
}

TEST(CodeListBounds, DistinctFillingRules) {
  CodeList list("fuzzseq", 5);
  list.allocate(3);
  list.append_distinct("abcdef");  // kept to 4 characters
  list.append_distinct("abcd");    // the same entry
  list.append_distinct(std::string("ab\0x", 4));
  list.append_distinct("ab");      // reads as the entry before
  list.append_distinct("x");
  list.append_distinct("y");       // no room
  EXPECT_EQ(list.count(), 3U);
  EXPECT_EQ(list.at(0), "abcd");
  EXPECT_EQ(list.at(1), "ab");
  EXPECT_EQ(list.at(2), "x");
  // A new count starts a new list: earlier texts no longer count.
  list.reset_count();
  list.append_distinct("x");
  list.append_distinct("abcd");
  EXPECT_EQ(list.count(), 2U);
  EXPECT_EQ(list.at(0), "x");
  EXPECT_EQ(list.at(1), "abcd");
  // Without a block nothing is written or counted.
  list.release();
  list.reset_count();
  list.append_distinct("x");
  EXPECT_EQ(list.count(), 0U);
}
