// Interrupted runs, with real signals sent to the built programs: over an earlier run's output
// folder, every file left is the earlier one or the new final one, no temporary and no scratch
// folder is left, the log ends with "interrupted" and the program ends by the signal, at any
// moment of a run and at its key reads.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "sample_kit.h"
#include "support/fixture.h"

using fixture::RunTree;
namespace fs = std::filesystem;

namespace {

using Files = std::map<std::string, std::string>;

struct Interrupted {
  pid_t pid = -1;
  int status = 0;
  std::string console;
  bool by(int signal) const { return WIFSIGNALED(status) && WTERMSIG(status) == signal; }
};

// Starts program with args in cwd, types stdin_text and keeps standard input open (so that the
// program waits at its key reads), reads its console until moment(console) holds, then sends
// the signal and reads the console to its end.
Interrupted interrupt_at(const std::vector<std::string>& program, const fs::path& cwd,
                         const std::vector<std::string>& args, std::string_view stdin_text,
                         const std::function<bool(const std::string&)>& moment, int signal) {
  int input[2];
  int console[2];
  if (::pipe(input) != 0 || ::pipe(console) != 0) return {};
  Interrupted run;
  run.pid = ::fork();
  if (run.pid == 0) {
    ::close(input[1]);
    ::close(console[0]);
    if (::chdir(cwd.c_str()) != 0) ::_exit(126);
    ::dup2(input[0], 0);
    ::dup2(console[1], 1);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 2);
    std::vector<std::string> command = program;
    command.insert(command.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : command) argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(input[0]);
  ::close(console[1]);
  if (!stdin_text.empty() && ::write(input[1], stdin_text.data(), stdin_text.size()) < 0) ADD_FAILURE() << "stdin";
  bool sent = false;
  bool at_moment = false;
  char block[4096];
  for (;;) {
    // A program that waits for its last keys without the moment having come is interrupted
    // there (and the test fails), so that the test never hangs.
    if (!sent && ((at_moment = moment(run.console)) || run.console.ends_with("press RETURN to exit!\r\n"))) {
      ::kill(run.pid, signal);
      sent = true;
    }
    pollfd ready{console[0], POLLIN, 0};
    if (::poll(&ready, 1, sent ? -1 : 1) == 0) continue;
    const ssize_t got = ::read(console[0], block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    run.console.append(block, static_cast<size_t>(got));
  }
  ::close(console[0]);
  ::waitpid(run.pid, &run.status, 0);
  ::close(input[1]);
  EXPECT_TRUE(at_moment) << "the moment never came:\n" << run.console.substr(run.console.size() - std::min<size_t>(run.console.size(), 400));
  return run;
}

std::function<bool(const std::string&)> after(std::string marker) {
  return [marker](const std::string& console) { return console.find(marker) != std::string::npos; };
}

std::string earlier(const std::string& name) { return "an earlier run's " + name + "\r\n"; }

bool ends_with(const std::string& text, std::string_view end) { return std::string_view(text).ends_with(end); }

// The scratch folders a program with this process id made under the temporary folder.
std::vector<std::string> scratch_folders_of(pid_t pid) {
  std::vector<std::string> found;
  const std::string prefix = "txtrebuild-" + std::to_string(pid) + "-";
  for (const auto& entry : fs::directory_iterator(fs::temp_directory_path())) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(prefix)) found.push_back(name);
  }
  return found;
}

// A sample set large enough that each module takes a moment, and its final outputs.
class InterruptedRun : public ::testing::Test {
 protected:
  static constexpr uint32_t kScale = 64;

  static void SetUpTestSuite() {
    if (fixture::testing_windows_program()) return;  // skipped: see SetUp
    set_ = new RunTree;
    samples::write_all_samples({set_->template_dir, set_->bin_dir}, {kScale, 1});
    const fixture::RunResult run = fixture::run_tree(*set_, {"-all"});
    ASSERT_EQ(run.exit_status, 0) << run.console;
    final_ = new Files(fixture::files_in(set_->output_dir));
  }
  static void TearDownTestSuite() {
    delete final_;
    delete set_;
  }

  void SetUp() override {
    if (fixture::testing_windows_program()) GTEST_SKIP() << "sends POSIX signals to the Linux program";
  }

  // A run over an earlier run's files of every output name, interrupted at the moment.
  Interrupted interrupted_run(const std::function<bool(const std::string&)>& moment, int signal,
                              std::string_view typed = "y") {
    fs::remove_all(set_->output_dir);
    fs::create_directories(set_->output_dir);
    for (const auto& [name, bytes] : *final_) fixture::write_file(set_->output_dir / name, earlier(name));
    return interrupt_at({TXTREBUILD_EXE}, set_->root.path(),
                        {"-template", set_->template_dir.string(), "-bin", set_->bin_dir.string(), "-output",
                         set_->output_dir.string(), "-all"},
                        typed, moment, signal);
  }

  // What every interrupted run leaves; the number of files already written anew.
  size_t expect_nothing_left_behind(const Interrupted& run, int signal) {
    EXPECT_TRUE(run.by(signal)) << "status " << run.status;
    EXPECT_TRUE(ends_with(run.console, "\r\ninterrupted\r\n")) << run.console.substr(run.console.size() - 200);
    const std::string log = fixture::read_file(set_->root / "output.txt");
    EXPECT_TRUE(ends_with(log, "\r\ninterrupted\r\n")) << log.substr(log.size() - std::min<size_t>(log.size(), 200));
    EXPECT_EQ(run.console, log);
    EXPECT_EQ(scratch_folders_of(run.pid), std::vector<std::string>{});
    size_t written = 0;
    for (const auto& [name, bytes] : fixture::files_in(set_->output_dir)) {
      const auto final_file = final_->find(name);
      if (final_file == final_->end()) {
        ADD_FAILURE() << "left behind: " << name;
        continue;
      }
      if (bytes == final_file->second) {
        ++written;
      } else {
        EXPECT_EQ(bytes, earlier(name)) << name << " is neither the earlier file nor the final one";
      }
    }
    EXPECT_EQ(fixture::files_in(set_->output_dir).size(), final_->size());
    return written;
  }

  static RunTree* set_;
  static Files* final_;
};

RunTree* InterruptedRun::set_ = nullptr;
Files* InterruptedRun::final_ = nullptr;

}  // namespace

// Early (armor, the first provider: its tables and those of its dependencies held in memory),
// in the middle (monstats: after levels, whose scratch folder exists then) and late (uniqueitems,
// among the last modules), each at the banner that starts its turn.
TEST_F(InterruptedRun, AtAnyMomentEveryFileIsTheEarlierOrTheFinalOne) {
  const struct {
    const char* banner;
    int signal;
    bool before_the_end;  // the run cannot have ended when the signal comes
  } moments[] = {
      {"****************[1]****************\r\n", SIGINT, true},
      {"****************[49]****************\r\n", SIGTERM, true},
      // Late enough that the run may end first (the signal then comes at the key reads).
      {"****************[81]****************\r\n", SIGHUP, false},
  };
  size_t written_before = 0;
  for (const auto& moment : moments) {
    SCOPED_TRACE(moment.banner);
    const Interrupted run = interrupted_run(after(moment.banner), moment.signal);
    const size_t written = expect_nothing_left_behind(run, moment.signal);
    if (moment.before_the_end) {
      EXPECT_LT(written, final_->size());
    }
    EXPECT_GE(written, written_before);  // a later moment has written at least as much
    written_before = written;
  }
}

// At the confirmation prompt and at the key reads that end a run, an interrupt ends the program
// at once: it does not wait for the keys.
TEST_F(InterruptedRun, AtTheKeyReadsTheProgramEndsAtOnce) {
  const Interrupted asked = interrupted_run(after("confirm start?(y/n)"), SIGINT, "");
  EXPECT_EQ(expect_nothing_left_behind(asked, SIGINT), 0U);
  EXPECT_TRUE(ends_with(asked.console, "confirm start?(y/n)\r\ninterrupted\r\n"));

  const Interrupted done = interrupted_run(after("press RETURN to exit!\r\n"), SIGTERM);
  EXPECT_EQ(expect_nothing_left_behind(done, SIGTERM), final_->size());
  EXPECT_TRUE(ends_with(done.console, "press RETURN to exit!\r\ninterrupted\r\n"));
}

// txtrebuild-changes writes its changes file through a temporary: interrupted while it
// compares, it leaves neither the temporary nor a changes file.
TEST(InterruptedChanges, LeavesNoTemporary) {
  fixture::TempDir root;
  for (const char* side : {"before", "after"}) {
    fs::create_directories(root / side);
    for (int t = 0; t < 40; ++t) {
      std::string table = "key\ta\tb\tc\r\n";
      for (int row = 0; row < 4000; ++row) {
        table += "k" + std::to_string(row) + "\t" + std::to_string(row * 7) + "\t" + side + "\t" +
                 std::to_string(row % 13) + "\r\n";
      }
      fixture::write_file(root / side / ("t" + std::to_string(t) + ".txt"), table);
    }
  }
  const auto temporary_exists = [&](const std::string&) {
    for (const auto& entry : fs::directory_iterator(root.path())) {
      if (entry.path().extension() == ".tmp") return true;
    }
    return false;
  };
  const Interrupted run =
      interrupt_at({TXTREBUILD_CHANGES_EXE}, root.path(), {"before", "after", "changes.txt"}, "", temporary_exists, SIGINT);
  EXPECT_TRUE(run.by(SIGINT)) << "status " << run.status << "\n" << run.console;
  EXPECT_TRUE(ends_with(run.console, "interrupted\r\n")) << run.console;
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(root.path())) left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"after", "before"}));
}

// txtrebuild-merge keeps every merged table in a temporary until all are merged: interrupted
// then, it leaves no temporary, no merged table and no conflicts file.
TEST(InterruptedMerge, LeavesNoTemporary) {
  fixture::TempDir root;
  for (const char* side : {"base", "mine", "theirs"}) {
    fs::create_directories(root / side);
    for (int t = 0; t < 40; ++t) {
      std::string table = "key\ta\tb\r\n";
      for (int row = 0; row < 4000; ++row) {
        const std::string n = std::to_string(row);
        table += "k" + n + "\t" + (std::string_view(side) == "mine" ? "m" + n : n) + "\t" +
                 (std::string_view(side) == "theirs" ? "t" + n : n) + "\r\n";
      }
      fixture::write_file(root / side / ("t" + std::to_string(t) + ".txt"), table);
    }
  }
  const auto temporaries = [&] {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root.path())) {
      if (entry.path().extension() == ".tmp") found.push_back(entry.path().filename().string());
    }
    return found;
  };
  const auto temporary_exists = [&](const std::string&) { return !temporaries().empty(); };
  const Interrupted run = interrupt_at({TXTREBUILD_MERGE_EXE}, root.path(), {"base", "mine", "theirs", "out"}, "",
                                       temporary_exists, SIGTERM);
  EXPECT_TRUE(run.by(SIGTERM)) << "status " << run.status << "\n" << run.console;
  EXPECT_TRUE(ends_with(run.console, "interrupted\r\n")) << run.console;
  EXPECT_EQ(temporaries(), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(root / "conflicts.txt"));
  EXPECT_TRUE(!fs::exists(root / "out") || fs::is_empty(root / "out"));
}

// txtrebuild-check makes its findings file and its page as temporaries before it checks:
// interrupted while it checks, it leaves neither.
TEST(InterruptedCheck, LeavesNoTemporary) {
  fixture::TempDir root;
  const fs::path tables = root / "tables";
  fs::copy(fs::path(TXTREBUILD_SOURCE_DIR) / "examples" / "template", tables, fs::copy_options::recursive);
  // A monster table of many rows, so that the check takes a while.
  std::string monsters = fixture::read_file(tables / "monstats.txt");
  const size_t body = monsters.find('\n') + 1;
  const std::string rows = monsters.substr(body);
  for (int copy = 0; copy < 10000; ++copy) monsters += rows;
  fixture::write_file(tables / "monstats.txt", monsters);
  const auto temporaries = [&] {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(root.path())) {
      if (entry.path().extension() == ".tmp") found.push_back(entry.path().filename().string());
    }
    return found;
  };
  const auto temporary_exists = [&](const std::string&) { return temporaries().size() == 2; };
  const Interrupted run = interrupt_at({TXTREBUILD_CHECK_EXE}, root.path(), {"--html", "page.html", "tables"}, "",
                                       temporary_exists, SIGINT);
  EXPECT_TRUE(run.by(SIGINT)) << "status " << run.status << "\n" << run.console;
  EXPECT_TRUE(ends_with(run.console, "interrupted\r\n")) << run.console;
  EXPECT_EQ(temporaries(), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(root / "findings.txt"));
  EXPECT_FALSE(fs::exists(root / "page.html"));
}
