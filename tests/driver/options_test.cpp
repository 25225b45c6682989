/*
 * Runs parse_options over a table of argument lists and checks the resulting Options field by
 * field, down to the module index that follows from the -file value. Expected directories come
 * from default_dir, so the table holds on either platform, and a second test pins the separator
 * default_dir uses.
 */
#include "driver/options.h"

#include <gtest/gtest.h>

namespace {

struct Expected {
  std::vector<std::string> args;
  bool help;
  int32_t tc;
  std::string template_dir, bin_dir, output_dir;
  bool all;
  std::string file_value;
};

}  // namespace

TEST(Options, PositionRule) {
  const std::string t = default_dir("template"), b = default_dir("bin"), o = default_dir("txt");
  // A -file value is kept even when it selects nothing: "nosuchtable" alone lands in file_value
  // while all stays true, so selected must be kModuleCount. After "-tc 5", "gamble" clears all and
  // selected must be its module index. A -tc without a number leaves tc at 0.
  const Expected cases[] = {
      {{}, false, 0, t, b, o, true, ""},
      {{"-tc", "5", "-file", "gamble"}, false, 5, t, b, o, false, "gamble"},
      {{"-file", "GAMBLE"}, false, 0, t, b, o, true, "GAMBLE"},
      {{"-file", "nosuchtable"}, false, 0, t, b, o, true, "nosuchtable"},
      {{"-file", "all"}, false, 0, t, b, o, true, "all"},
      {{"-bin", "B", "-template", "T"}, false, 0, t, "B", o, true, ""},
      {{"-tc"}, false, 0, t, b, o, true, ""},
      {{"-tc", "abc", "-output", "O"}, false, 0, t, b, "O", true, ""},
      {{"-tc", "-3", "-template", "T", "-bin", "B", "-output", "O", "-all", "-file", "arena"}, false, -3, "T", "B", "O",
       true, ""},
      {{"-template", "T", "-file", "itemratio", "ignored"}, false, 0, "T", b, o, false, "itemratio"},
      {{"-template"}, false, 0, t, b, o, true, ""},
      {{"-file"}, false, 0, t, b, o, true, ""},
      {{"-output", "O", "-tc", "4"}, false, 0, t, b, "O", true, ""},
      {{"-help"}, true, 0, t, b, o, true, ""},
      {{"-h"}, true, 0, t, b, o, true, ""},
  };
  for (const Expected& test : cases) {
    std::string label;
    for (const auto& arg : test.args) label += arg + " ";
    const Options options = parse_options(test.args);
    EXPECT_EQ(options.help, test.help) << label;
    // Help rows are checked for the flag alone, so their other columns are only fillers.
    if (test.help) continue;
    EXPECT_EQ(options.tc, test.tc) << label;
    EXPECT_EQ(options.dirs.template_dir, test.template_dir) << label;
    EXPECT_EQ(options.dirs.bin_dir, test.bin_dir) << label;
    EXPECT_EQ(options.dirs.output_dir, test.output_dir) << label;
    EXPECT_EQ(options.all, test.all) << label;
    EXPECT_EQ(options.file_value, test.file_value) << label;
    EXPECT_EQ(options.selected, test.all ? kModuleCount : module_index(test.file_value)) << label;
  }
}

TEST(Options, DefaultsUseThePlatformSeparator) {
#if defined(_WIN32)
  EXPECT_EQ(default_dir("template"), ".\\template");
#else
  EXPECT_EQ(default_dir("template"), "./template");
#endif
}
