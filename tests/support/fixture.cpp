/*
 * Builds the input that tests feed the program, runs the program as a child process and collects
 * its console text and exit status. Text tables and binary records are made in memory, and
 * write_file puts them on disk. run_program takes its command line from program_command and hands
 * it to run_command, while run_with_file_size_limit forks for itself; both end in exec_command.
 * The maps from input_files, taken before and after a run, can go to changed_files to show which
 * files the run touched.
 */
#include "support/fixture.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "base/registry.h"
#include "formula/formula_store.h"
#include "lookups/code_list.h"
#include "lookups/strings.h"

namespace fixture {

// create_directory returns false for a folder that already exists, so the loop tries the next
// number; other failures throw. The process id keeps test programs running side by side apart, the
// counter the folders within one.
TempDir::TempDir() {
  static std::atomic<unsigned> counter{0};
  const fs::path base = fs::temp_directory_path();
  for (;;) {
    fs::path candidate =
        base / ("txtrebuild-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    if (fs::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
}

// Owner rights come back first, since a folder without write permission would keep its entries
// from being removed. Both calls take an error_code because a destructor must not throw.
TempDir::~TempDir() {
  std::error_code error;
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, error);
  fs::remove_all(path_, error);
}

void write_file(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + path.string());
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void write_folder(const fs::path& dir, const FolderFiles& files) {
  fs::create_directories(dir);
  for (const auto& [name, bytes] : files) write_file(dir / name, bytes);
}

// The caller's state moves on with each byte, so the same seed repeats the same bytes. The top
// eight bits are used because the low bits of such a generator repeat after short cycles: state 1
// becomes 0x41C67EA6 and gives 0x41.
std::string random_bytes(uint32_t& state, size_t size) {
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    state = state * 1103515245u + 12345u;
    c = static_cast<char>(state >> 24);
  }
  return bytes;
}

// `below` must not be zero. State 1 becomes 0x41C67EA6; without its low byte that is 4310654, so a
// `below` of 10 gives 4.
uint32_t random_below(uint32_t& state, uint32_t below) {
  state = state * 1103515245u + 12345u;
  return (state >> 8) % below;
}

std::string crlf_lines(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) joined += line + "\r\n";
  return joined;
}

// A file that cannot be opened gives a marker with its name instead of an exception, so a
// comparison fails with a readable text and differs from an empty file.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing " + path.filename().string() + ">";
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string table(const std::vector<std::vector<std::string>>& rows) {
  std::string text;
  for (const auto& row : rows) {
    for (size_t i = 0; i < row.size(); ++i) {
      if (i > 0) text += '\t';
      text += row[i];
    }
    text += "\r\n";
  }
  return text;
}

Bin& Bin::record() {
  records_.append(record_size_, '\0');
  return *this;
}

// Offsets count from the start of the last record: with 8-byte records and two of them, offset 3
// is byte 16 - 8 + 3 = 11. at() throws past the end, and also before the first record().
Bin& Bin::u8(uint32_t offset, uint8_t value) {
  records_.at(records_.size() - record_size_ + offset) = static_cast<char>(value);
  return *this;
}

// Low byte first: 0x1234 at offset 6 puts 0x34 at 6 and 0x12 at 7. u32 builds on the same order.
Bin& Bin::u16(uint32_t offset, uint16_t value) {
  u8(offset, static_cast<uint8_t>(value));
  return u8(offset + 1, static_cast<uint8_t>(value >> 8));
}

Bin& Bin::u32(uint32_t offset, uint32_t value) {
  u16(offset, static_cast<uint16_t>(value));
  return u16(offset + 2, static_cast<uint16_t>(value >> 16));
}

// Writes no terminator; bytes after the text keep what they held, zero in a fresh record. A text
// longer than its field runs on into the next one.
Bin& Bin::text(uint32_t offset, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) u8(offset + static_cast<uint32_t>(i), static_cast<uint8_t>(text[i]));
  return *this;
}

// A negative claimed_count writes count() as the head; any other value is written as given, so a
// test can make a head that disagrees with the records.
std::string Bin::bytes(int64_t claimed_count) const {
  const uint32_t head = claimed_count < 0 ? count() : static_cast<uint32_t>(claimed_count);
  std::string out;
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((head >> shift) & 0xFF);
  return out + records_;
}

RunTree::RunTree() {
  fs::create_directory(template_dir);
  fs::create_directory(bin_dir);
}

void RunTree::add_template(std::string_view name, std::string_view text) const {
  write_file(template_dir / (std::string(name) + ".txt"), text);
}

void RunTree::add_bin(std::string_view name, std::string_view bytes) const {
  write_file(bin_dir / (std::string(name) + ".bin"), bytes);
}

std::map<std::string, std::string> files_in(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.is_regular_file()) files[entry.path().filename().string()] = read_file(entry.path());
  }
  return files;
}

// Keys are whole paths, so files of the same name in two folders stay apart. A folder that does
// not exist adds nothing.
std::map<std::string, std::string> input_files(const std::vector<fs::path>& dirs) {
  std::map<std::string, std::string> files;
  for (const fs::path& dir : dirs) {
    if (!fs::exists(dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      if (entry.is_regular_file()) {
        files[entry.path().string()] = read_file(entry.path());
      }
    }
  }
  return files;
}

// Changed and removed names come first, then added ones; no name appears twice, as the second pass
// takes only names absent from `before`.
std::vector<std::string> changed_files(const std::map<std::string, std::string>& before,
                                       const std::map<std::string, std::string>& after) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : before) {
    const auto found = after.find(name);
    if (found == after.end() || found->second != bytes) names.push_back(name);
  }
  for (const auto& [name, bytes] : after) {
    if (before.count(name) == 0) names.push_back(name);
  }
  return names;
}

std::map<std::string, std::string> RunTree::inputs() const { return input_files({template_dir, bin_dir}); }

void reset_program_state() {
  reset_code_lists();
  reset_string_tables();
  reset_formula_stores();
  set_tc_offset(0);
  fill_registry();
}

// An empty variable counts as unset. The program always comes last, after any runner, and
// program_name relies on that.
std::vector<std::string> program_command() {
  const char* exe = std::getenv("TXTREBUILD_TEST_EXE");
  const char* runner = std::getenv("TXTREBUILD_TEST_RUNNER");
  std::vector<std::string> command;
  if (runner != nullptr && *runner != '\0') command.emplace_back(runner);
  command.emplace_back(exe != nullptr && *exe != '\0' ? exe : TXTREBUILD_EXE);
  return command;
}

std::string program_name() { return fs::path(program_command().back()).filename().string(); }

bool testing_windows_program() { return program_name().ends_with(".exe"); }

std::string program_path(const fs::path& dir, std::string_view name) {
  return dir.string() + (testing_windows_program() ? "\\" : "/") + std::string(name);
}

RunResult run_program(const fs::path& cwd, const std::vector<std::string>& args, std::string_view stdin_text) {
  return run_command(program_command(), cwd, args, stdin_text);
}

namespace {

// In a forked child: replaces it with the program and its arguments (exit status 127 when the
// program cannot be started).
[[noreturn]] void exec_command(std::vector<std::string> command, const std::vector<std::string>& args) {
  // The pointers are taken only after this insert, which may move the strings. `command` is a copy
  // because execvp wants writable pointers.
  command.insert(command.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : command) argv.push_back(arg.data());
  argv.push_back(nullptr);
  ::execvp(argv[0], argv.data());
  ::_exit(127);
}

}  // namespace

// `cwd` should be absolute, as the child opens both files after changing into it. With the console
// in a file, the parent can simply wait, however much the program prints.
RunResult run_command(const std::vector<std::string>& program, const fs::path& cwd,
                      const std::vector<std::string>& args, std::string_view stdin_text) {
  const fs::path input_path = cwd / ".stdin";
  const fs::path console_path = cwd / ".console";
  write_file(input_path, stdin_text);
  const pid_t child = ::fork();
  if (child == 0) {
    // _exit skips the exit handlers and stream buffers the child inherited from the test program.
    if (::chdir(cwd.c_str()) != 0) ::_exit(126);
    const int in = ::open(input_path.c_str(), O_RDONLY);
    const int out = ::open(console_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) ::_exit(126);
    const int err = ::open("/dev/null", O_WRONLY);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);  // the program writes nothing there; a runner such as wine may
    exec_command(program, args);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  RunResult result;
  // Death by a signal becomes 128 plus its number, as in a shell: signal 9 gives 137.
  result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.console = read_file(console_path);
  fs::remove(input_path);
  fs::remove(console_path);
  return result;
}

// The console is a pipe here because the size limit would also cut off a console file. This runs
// TXTREBUILD_EXE directly, without the environment's program or runner.
RunResult run_with_file_size_limit(const fs::path& cwd, const std::vector<std::string>& args,
                                   uint64_t file_size_limit) {
  const fs::path input_path = cwd / ".stdin";
  write_file(input_path, "y");
  int console[2];
  if (::pipe(console) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(console[0]);
    if (::chdir(cwd.c_str()) != 0) ::_exit(126);
    const int in = ::open(input_path.c_str(), O_RDONLY);
    if (in < 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(console[1], 1);
    // The limit and the ignored signal both survive exec. With SIGXFSZ ignored, a write past the
    // limit fails with an error the program can handle, instead of killing it.
    const struct rlimit limit = {file_size_limit, file_size_limit};
    ::signal(SIGXFSZ, SIG_IGN);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
    exec_command({TXTREBUILD_EXE}, args);
  }
  ::close(console[1]);
  RunResult result;
  char block[4096];
  // Reading ends once no write end is open, which is why the parent closed its own first. It comes
  // before waitpid, since a child blocked on a full pipe would never exit.
  for (ssize_t got; (got = ::read(console[0], block, sizeof block)) != 0;) {
    if (got < 0) {
      if (errno == EINTR) continue;
      break;
    }
    result.console.append(block, static_cast<size_t>(got));
  }
  ::close(console[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  fs::remove(input_path);
  return result;
}

}  // namespace fixture
