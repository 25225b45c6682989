// The companions' command line: flags and options with a value anywhere and at most once.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/console.h"

namespace {

TEST(CommandLine, FlagsAndOptionsAnywhereOnce) {
  struct Case {
    std::vector<std::string> given;
    bool well_formed;
    std::vector<std::string> arguments;
    std::optional<std::string> html;
    bool exact;
    std::optional<std::string> sole;
  };
  const Case cases[] = {
      {{"a", "--html", "r.html", "b"}, true, {"a", "b"}, "r.html", false, std::nullopt},
      {{"--exact", "a", "--exact"}, false, {}, std::nullopt, true, "a"},
      {{"--exact", "--version"}, true, {"--version"}, std::nullopt, true, "--version"},
      {{"--html", "x", "--version"}, true, {"--version"}, "x", false, std::nullopt},
      {{"--version", "--html"}, false, {}, std::nullopt, false, std::nullopt},
      {{"--html", "x", "--html", "y", "a"}, false, {}, "x", false, std::nullopt},
      {{"--html", "--exact", "a"}, true, {}, "a", true, std::nullopt},
  };
  for (const Case& c : cases) {
    const CommandLine line = split_command_line(c.given, {"--exact"}, {"--html"});
    EXPECT_EQ(line.well_formed, c.well_formed) << c.given.size();
    // A line that is not well formed only gets the usage: its arguments do not matter.
    if (c.well_formed) {
      EXPECT_EQ(line.arguments, c.arguments);
    }
    EXPECT_EQ(line.value("--html"), c.html);
    EXPECT_EQ(line.has("--exact"), c.exact);
    EXPECT_EQ(line.sole, c.sole);
  }
}

}  // namespace
