/*
 * Runs one table of four-byte records through the converter and checks that the byte at offset 1
 * decides which list the 16-bit index at offset 2 is looked up in. An unlisted kind or an index
 * past its list leaves the cell empty.
 */
#include <gtest/gtest.h>

#include "support/in_process.h"

using fixture::Bin;
using fixture::RunTree;
using fixture::table;
using fixture::fill_list;
using fixture::ProviderRun;
using fixture::InProcessRun;

TEST(MonpresetModule, TheKindBytePicksTheList) {
  const std::vector<std::string> header = {"Act", "Place"};
  RunTree tree;
  tree.add_template("monpreset", table({header}));
  Bin bin(4);
  // Kind 0 reads monplace, 1 monstats and 2 superuniques, so place 1 gives bonefetish or su1. The
  // last two cases are one past their lists.
  const struct {
    uint8_t kind;
    uint16_t place;
    std::string cell;
  } cases[] = {
      {0, 1, "bonefetish"}, {1, 0, "ms0"}, {1, 2, "ms2"}, {2, 1, "su1"},
      {3, 0, ""},           {255, 0, ""},  {1, 3, ""},    {0, 2, ""},
  };
  std::vector<std::vector<std::string>> expected = {header};
  for (const auto& c : cases) {
    bin.record().u8(0, 2).u8(1, c.kind).u16(2, c.place);
    expected.push_back({"2", c.cell});
  }
  tree.add_bin("monpreset", bin.bytes());
  InProcessRun run(tree);
  fill_list(List::monplace, {"fallen", "bonefetish"}, ProviderRun::done);
  fill_list(List::monstats, {"ms0", "ms1", "ms2"}, ProviderRun::done);
  fill_list(List::superuniques, {"su0", "su1"}, ProviderRun::done);
  EXPECT_EQ(run.phase("monpreset", 1), 1);
  EXPECT_FALSE(fixture::fs::exists(tree.output_dir / "monpreset.txt"));  // nothing before phase 5
  for (int phase = 2; phase <= 5; ++phase) ASSERT_EQ(run.phase("monpreset", phase), 1);
  EXPECT_EQ(tree.output("monpreset"), table(expected));
}
