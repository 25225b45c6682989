/*
 * Checks that frame records sharing a sequence number yield a single key in the monseq list, while
 * each record still gets its own output row. A small builder turns sequence numbers into records,
 * and a reader dumps the list for comparison after phase 1.
 */
#include <gtest/gtest.h>

#include "support/in_process.h"
#include "tables/world_test_kit.h"

using fixture::Bin;
using fixture::RunTree;
using fixture::table;
using world_test::fill_modes;
using fixture::InProcessRun;

namespace {

const std::vector<std::string> kHeader = {"sequence", "mode", "frame", "dir", "event", "eol"};

Bin frames(const std::vector<uint16_t>& sequences) {
  Bin bin(6);
  // The counter runs on across sequences, so mode cycles 0, 1, 2 and the frame value marks its
  // record: the fifth record has mode 1 and frame 4.
  uint8_t frame = 0;
  for (const uint16_t sequence : sequences) {
    bin.record().u16(0, sequence).u8(2, frame % 3).u8(3, frame);
    ++frame;
  }
  return bin;
}

std::vector<std::string> list_entries() {
  std::vector<std::string> entries;
  const CodeList& list = code_list(List::monseq);
  for (uint32_t i = 0; i < list.count(); ++i) entries.emplace_back(list.at(i).value_or("?"));
  return entries;
}

}  // namespace

TEST(MonseqModule, OneKeyPerSequence) {
  RunTree tree;
  tree.add_template("monseq", table({kHeader, {"old", "", "", "", "", "x"}}));
  tree.add_bin("monseq", frames({0, 0, 0, 1, 1, 2}).bytes());
  InProcessRun run(tree);
  fill_modes({"DT", "NU"});
  ASSERT_EQ(run.phase("monseq", 1), 1);
  EXPECT_EQ(list_entries(), (std::vector<std::string>{"mq0", "mq1", "mq2"}));
  // Six records give room for six keys, though only three are stored.
  EXPECT_EQ(code_list(List::monseq).capacity(), 6U);
  ASSERT_EQ(run.phase("monseq", 5), 1);
  // Mode 2 is past the monster modes.
  EXPECT_EQ(tree.output("monseq"), table({kHeader,
                                          {"mq0", "DT", "", "", "", "0"},
                                          {"mq0", "NU", "1", "", "", "0"},
                                          {"mq0", "", "2", "", "", "0"},
                                          {"mq1", "DT", "3", "", "", "0"},
                                          {"mq1", "NU", "4", "", "", "0"},
                                          {"mq2", "", "5", "", "", "0"}}));
}

TEST(MonseqModule, ListKeepsTheOrderOfFirstAppearance) {
  // In 1, 2, 1, 2, 3 the repeats are not adjacent, so comparing with the previous record alone
  // would store mq1 and mq2 twice.
  const std::pair<std::vector<uint16_t>, std::vector<std::string>> cases[] = {
      {{5, 5, 3}, {"mq5", "mq3"}},
      {{1, 2, 1, 2, 3}, {"mq1", "mq2", "mq3"}},
      {{}, {}},
  };
  for (const auto& [sequences, expected] : cases) {
    RunTree tree;
    tree.add_template("monseq", table({kHeader}));
    tree.add_bin("monseq", frames(sequences).bytes());
    InProcessRun run(tree);
    ASSERT_EQ(run.phase("monseq", 1), 1);
    EXPECT_EQ(list_entries(), expected);
  }
}
