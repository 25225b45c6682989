// The bundled sample set is what the generator writes (the full-run test converts it).
#include <gtest/gtest.h>

#include "sample_kit.h"
#include "support/fixture.h"

namespace fs = std::filesystem;

namespace {

// Built from the source directory set at compile time, so the test does not depend on where it is
// started.
const fs::path kExamples = fs::path(TXTREBUILD_SOURCE_DIR) / "examples";

std::map<std::string, std::string> files_below(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    // Relative names with forward slashes make the two trees comparable on every platform.
    files[fs::relative(entry.path(), root).generic_string()] = fixture::read_file(entry.path());
  }
  return files;
}

}  // namespace

TEST(Examples, AreWhatTheGeneratorWrites) {
  fixture::TempDir dir;
  samples::write_all_samples({dir / "template", dir / "bin"});
  const auto made = files_below(dir.path());
  const auto committed = files_below(kExamples);
  for (const auto& [name, bytes] : made) {
    auto found = committed.find(name);
    // Stops the test here, because the next line reads through the iterator.
    ASSERT_NE(found, committed.end()) << name << " is not in examples/ (run txtrebuild-samples examples)";
    EXPECT_EQ(found->second, bytes) << name << " differs from the generator's output";
  }
  // The loop above cannot notice files that exist only in examples/, so the comparison is repeated
  // the other way round.
  for (const auto& [name, bytes] : committed) {
    EXPECT_TRUE(made.count(name)) << name << " is not made by the generator";
  }
}
