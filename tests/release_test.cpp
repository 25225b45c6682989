// The release's version as the companion programs show it: alone with --version, and first in
// the -h text.
#include <gtest/gtest.h>

#include "support/fixture.h"

namespace {

const std::string kVersionLine = std::string("txtrebuild-changes ") + TXTREBUILD_VERSION + "\r\n";

TEST(Release, ChangesShowsTheVersion) {
  struct Case {
    std::vector<std::string> args;
    int exit_status;
    bool version_only;  // the console is the version line alone, else it starts with it
  };
  const std::vector<Case> cases = {
      {{"--version"}, 0, true},
      {{"-h"}, 0, false},
      {{"--help"}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    fixture::TempDir cwd;
    const fixture::RunResult result = fixture::run_command({TXTREBUILD_CHANGES_EXE}, cwd.path(), c.args, "");
    EXPECT_EQ(result.exit_status, c.exit_status);
    if (c.version_only) {
      EXPECT_EQ(result.console, kVersionLine);
    } else {
      EXPECT_EQ(result.console.substr(0, kVersionLine.size()), kVersionLine);
      EXPECT_NE(result.console.find("usage: txtrebuild-changes [--exact] [--html REPORT] BEFORE_DIR AFTER_DIR [CHANGES_FILE]\r\n"),
                std::string::npos);
    }
  }
}

}  // namespace
