#include "base/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/fixture.h"

namespace fs = std::filesystem;

TEST(FindInput, ExactNameFirstThenTheFirstNameEqualIgnoringCase) {
  const fixture::TempDir dir;
  for (const char* name : {"Weapons.txt", "WEAPONS.txt", "weapons.TXT", "armor.txt", "Armor.txt"}) {
    fixture::write_file(dir / name, name);
  }
  files::forget_input_folders();
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"armor.txt", "armor.txt"},      // the exact name wins
      {"ARMOR.TXT", "Armor.txt"},      // "Armor.txt" sorts before "armor.txt"
      {"weapons.txt", "WEAPONS.txt"},  // "WEAPONS.txt" < "Weapons.txt" < "weapons.TXT" in byte order
      {"Weapons.txt", "Weapons.txt"},
      {"missing.txt", "missing.txt"},  // none found: the exact name, for the message
  };
  for (const auto& [asked, used] : cases) EXPECT_EQ(files::find_input(dir.path(), asked), dir / used) << asked;
  // The folder is listed once per run: a later entry is found by its exact name only.
  fixture::write_file(dir / "Late.txt", "late");
  EXPECT_EQ(files::find_input(dir.path(), "late.txt"), dir / "late.txt");
  EXPECT_EQ(files::find_input(dir.path(), "Late.txt"), dir / "Late.txt");
  files::forget_input_folders();
  EXPECT_EQ(files::find_input(dir.path(), "late.txt"), dir / "Late.txt");
}

TEST(OutputFile, WholeOrNotAtAll) {
  const fixture::TempDir dir;
  const fs::path target = dir / "t.txt";
  fixture::write_file(target, "earlier");
  {
    files::OutputFile file;
    ASSERT_TRUE(file.open(target));
    EXPECT_TRUE(file.append("half"));
    EXPECT_EQ(fixture::read_file(target), "earlier");
  }  // dropped without a commit
  EXPECT_EQ(fixture::read_file(target), "earlier");
  EXPECT_TRUE(files::write_file_whole(target, "new"));
  EXPECT_EQ(fixture::read_file(target), "new");
  // Nothing is left beside the file.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1U);
  // A plainly created file's permissions.
  const fs::path plain = dir / "plain";
  fixture::write_file(plain, "");
  EXPECT_EQ(fs::status(target).permissions(), fs::status(plain).permissions());
  // A final name that is a folder: the rename fails and the folder stays.
  fs::create_directory(dir / "folder.txt");
  EXPECT_FALSE(files::write_file_whole(dir / "folder.txt", "x"));
  EXPECT_TRUE(fs::is_directory(dir / "folder.txt"));
  EXPECT_FALSE(files::write_file_whole(dir / "missing" / "t.txt", "x"));
  entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 3U);
}
