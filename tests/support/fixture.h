// Test fixtures: scratch directories, files written byte for byte, compiled tables assembled
// from little-endian fields, and runs of the built program.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace fixture {

namespace fs = std::filesystem;

// A fresh directory under the system's temp directory, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }
  fs::path operator/(std::string_view name) const { return path_ / name; }

 private:
  fs::path path_;
};

void write_file(const fs::path& path, std::string_view bytes);
std::string read_file(const fs::path& path);

// Files of a folder by name and bytes; write_folder makes the folder and writes them.
using FolderFiles = std::vector<std::pair<std::string, std::string>>;
void write_folder(const fs::path& dir, const FolderFiles& files);

// size bytes of a linear congruential sequence from state (which it advances): any bytes, the
// same ones for the same state.
std::string random_bytes(uint32_t& state, size_t size);
// A number below `below` from the same generator.
uint32_t random_below(uint32_t& state, uint32_t below);

// The lines, each followed by "\r\n".
std::string crlf_lines(const std::vector<std::string>& lines);

// Joins cells with tabs and rows with "\r\n" (every row ends with "\r\n").
std::string table(const std::vector<std::vector<std::string>>& rows);

// A compiled table: a 32-bit record count, then the records.
class Bin {
 public:
  explicit Bin(uint32_t record_size) : record_size_(record_size) {}
  // Starts a new record of record_size zero bytes; the setters write into the last record.
  Bin& record();
  Bin& u8(uint32_t offset, uint8_t value);
  Bin& u16(uint32_t offset, uint16_t value);
  Bin& u32(uint32_t offset, uint32_t value);
  Bin& i32(uint32_t offset, int32_t value) { return u32(offset, static_cast<uint32_t>(value)); }
  Bin& text(uint32_t offset, std::string_view text);  // bytes as given, no terminator added
  uint32_t count() const { return static_cast<uint32_t>(records_.size() / record_size_); }
  // The file bytes; the head holds claimed_count when given, else the number of records.
  std::string bytes(int64_t claimed_count = -1) const;

 private:
  uint32_t record_size_;
  std::string records_;
};

// The regular files of one directory (not below it) by name, with their bytes.
std::map<std::string, std::string> files_in(const fs::path& dir);

// Every file below these directories with its bytes.
std::map<std::string, std::string> input_files(const std::vector<fs::path>& dirs);

// The names of the files that differ between two such maps (changed, added or removed).
std::vector<std::string> changed_files(const std::map<std::string, std::string>& before,
                                       const std::map<std::string, std::string>& after);

// The directories of one run, created inside a TempDir: template/, bin/ and out/.
struct RunTree {
  TempDir root;
  fs::path template_dir = root / "template";
  fs::path bin_dir = root / "bin";
  fs::path output_dir = root / "out";
  RunTree();
  void add_template(std::string_view name, std::string_view text) const;
  void add_bin(std::string_view name, std::string_view bytes) const;
  std::string output(std::string_view name) const { return read_file(output_dir / (std::string(name) + ".txt")); }
  // Every file under the template and bin directories with its bytes.
  std::map<std::string, std::string> inputs() const;
};

struct RunResult {
  int exit_status = -1;
  std::string console;
};

// Forgets everything a run leaves behind in this process: code lists, string tables, formula
// stores, the tc offset and every module's phase reached (for in-process module tests).
void reset_program_state();

// The program the end-to-end tests run: the built one, or TXTREBUILD_TEST_EXE (for example the
// Windows build) started through TXTREBUILD_TEST_RUNNER (for example wine) when those are set.
std::vector<std::string> program_command();
// The program's own file name ("txtrebuild", "txtrebuild.exe").
std::string program_name();
bool testing_windows_program();
// A directory and a file name joined as the program under test joins them in its messages.
std::string program_path(const fs::path& dir, std::string_view name);

// Runs the built program in working directory cwd with the arguments, feeding stdin_text.
RunResult run_program(const fs::path& cwd, const std::vector<std::string>& args, std::string_view stdin_text = "y");

// Runs a given program command (program_command(), or {TXTREBUILD_EXE} for the built one).
RunResult run_command(const std::vector<std::string>& program, const fs::path& cwd,
                      const std::vector<std::string>& args, std::string_view stdin_text = "y");

// Runs the built program (not a runner's) like run_command, with writes to regular files limited
// to file_size_limit bytes each (RLIMIT_FSIZE, SIGXFSZ ignored: a write past the limit fails with
// EFBIG, as on a full disk); the console comes through a pipe, which the limit does not bind.
RunResult run_with_file_size_limit(const fs::path& cwd, const std::vector<std::string>& args, uint64_t file_size_limit);

// Runs the program on a RunTree with -template, -bin, -output and the extra arguments, and
// fails the calling test when the run changed a file of the template or bin directory or wrote
// anything beside the output directory other than the log, output.txt.
RunResult run_tree(const RunTree& tree, const std::vector<std::string>& extra);

}  // namespace fixture
