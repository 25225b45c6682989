#include "driver/releaser.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "base/files.h"
#include "support/fixture.h"

namespace fs = std::filesystem;
using Kind = release::Journal::Kind;

namespace {

// A journal that writes one file whole.
release::Journal writing(const fs::path& path, std::string_view bytes) {
  release::Journal journal{false};
  const int file = journal.open_file(path);
  journal.file_operation(Kind::commit_file, file, bytes);
  journal.file_closed();
  return journal;
}

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// Journals are put in place in the order given; the first whose file work fails stops the
// releaser: its temporaries are removed and nothing given after it is done.
TEST(Releaser, PutsJournalsInPlaceInOrderAndStopsAtTheFirstThatFails) {
  fixture::TempDir dir;
  {
    Releaser releaser;
    for (int i = 0; i < 20; ++i) releaser.give(writing(dir / ("t" + std::to_string(i) + ".txt"), std::to_string(i)));
    EXPECT_TRUE(releaser.wait_until_done());
    EXPECT_FALSE(releaser.failed());
  }
  EXPECT_EQ(names_in(dir.path()).size(), 20U);
  EXPECT_EQ(fixture::read_file(dir / "t7.txt"), "7");

  fixture::TempDir other;
  fs::create_directories(other / "taken.txt");  // a folder where the file would go: the rename fails
  Releaser releaser;
  releaser.give(writing(other / "first.txt", "1"));
  release::Journal failing{false};
  const int a = failing.open_file(other / "a.txt");
  const int taken = failing.open_file(other / "taken.txt");
  failing.file_operation(Kind::append_file, a, "part");
  failing.file_operation(Kind::commit_file, taken, "x");
  failing.file_operation(Kind::commit_file, a, "rest");
  releaser.give(std::move(failing));
  releaser.give(writing(other / "after.txt", "3"));
  EXPECT_FALSE(releaser.wait_until_done());
  EXPECT_TRUE(releaser.failed());
  releaser.give(writing(other / "later.txt", "4"));
  EXPECT_FALSE(releaser.wait_until_done());
  EXPECT_EQ(names_in(other.path()), (std::vector<std::string>{"first.txt", "taken.txt"}));
}

// The temporaries of a journal take their numbers when it is given, in the order given: the
// number is the one a run on one thread would have used, so a name taken meanwhile is not
// worked around with another number.
TEST(Releaser, NumbersTemporariesWhenAJournalIsGiven) {
  fixture::TempDir dir;
  Releaser releaser;
  const unsigned first = files::temporary_serial();
  release::Journal two{false};
  for (const char* name : {"a.txt", "b.txt"}) {
    const int file = two.open_file(dir / name);
    two.file_operation(Kind::commit_file, file, name);
    two.file_closed();
  }
  releaser.give(std::move(two));
  EXPECT_EQ(files::temporary_serial(), first + 2);
  EXPECT_TRUE(releaser.wait_until_done());
  EXPECT_EQ(fixture::read_file(dir / "b.txt"), "b.txt");

  const std::string taken = ".c.txt." + std::to_string(::getpid()) + "-" + std::to_string(first + 2) + ".tmp";
  fixture::write_file(dir / taken, "someone else's");
  releaser.give(writing(dir / "c.txt", "c"));
  EXPECT_FALSE(releaser.wait_until_done());
  EXPECT_FALSE(fs::exists(dir / "c.txt"));
  EXPECT_EQ(fixture::read_file(dir / taken), "someone else's");
}
