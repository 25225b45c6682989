// txtrebuild-bench: times whole runs of the built program on the sample set at three scales.
//
// For scale 1, half the large scale and the large scale (about 100 000 records) it writes the
// sample set, runs "txtrebuild -all" on it (a child process, "y" on its standard input, its
// console sent to a file, then once more to /dev/null) and reports the wall time, records and
// cells per second, the child's peak resident memory, and the I/O floor of the same data:
// reading every input file and writing as many output bytes, as many files, as the run wrote.
// The large run's time is also given as a multiple of that floor. With --baseline, a second
// build of the program (an earlier version) is timed on the same sets in the same run, and the
// large set's figures of both are printed with their speed ratio. txtrebuild-check is timed on
// the output of each scale's run (a copy of it), beside the run that wrote it.
//
// Then txtrebuild-changes and txtrebuild-merge, each without and with --html, on two sets: one
// table of about 25 MB (the sample set's weapons rows repeated, each copy named by its number)
// in two and three versions, and the large scale's output with edited copies of it. The edited
// versions change one cell of every 50th row (MINE rows 0, 50, ..., THEIRS rows 25, 75, ...; both
// change the same cell differently in every 5000th row, from row 10: a few conflicts). Each set
// has its own I/O floor (reading its inputs through a buffer of 1 MiB, writing as many bytes as
// the plain run wrote), given beside the same with the inputs read whole into memory of their
// own ("held"), and each program's peak memory is set against twice the bytes of the largest
// table's versions plus 32 MiB.
//
//   txtrebuild-bench [--program PATH] [--baseline PATH] [--check PATH] [--changes PATH]
//                    [--merge PATH] [--work DIR] [--large N] [--seed S] [--repeat R]
//
// Each time is the median of R runs (default 5), all the runs of all the scales (and the I/O
// floors) taken in turns; the memory is the largest of them. The exit
// status is 1 when a run fails.
#include <fcntl.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sample_kit.h"

namespace fs = std::filesystem;

namespace {

constexpr double kTargetRatio = 2.2;
constexpr double kTargetRssMiB = 64.0;
constexpr double kTargetFloorMultiple = 4.0;  // the large run with the default workers, as a multiple of its I/O floor
constexpr double kTargetSpeedup = 1.6;        // the large run against the baseline, by wall time
constexpr double kTargetCheckRatio = 1.0;     // checking the large output, against the run that wrote it
constexpr double kTargetCompanionMultiple = 5.0;  // the companions on the 25 MB sets, against their floors
constexpr double kTargetHtmlRatio = 1.5;          // a companion with --html, against it without
constexpr double kCompanionRssSlackMiB = 32.0;    // beside twice the largest table's versions

struct Options {
  fs::path program = TXTREBUILD_BENCH_PROGRAM;
  fs::path baseline;  // empty: no baseline timed
  fs::path check = TXTREBUILD_BENCH_CHECK;
  fs::path changes = TXTREBUILD_BENCH_CHANGES;
  fs::path merge = TXTREBUILD_BENCH_MERGE;
  fs::path work = fs::temp_directory_path() / "txtrebuild-bench";
  uint32_t large = samples::kLargeScale;
  uint64_t seed = 1;
  int repeat = 5;
};

struct RunFigures {
  bool ok = false;
  double seconds = 0;      // wall time
  double cpu_seconds = 0;  // user and system time of the program
  double rss_mib = 0;
};

struct ScaleFigures {
  uint32_t scale = 0;
  uint64_t records = 0;
  uint64_t cells = 0;
  uint64_t input_bytes = 0;
  uint64_t output_bytes = 0;
  RunFigures to_file;
  RunFigures to_null;
  RunFigures baseline;  // the baseline program, console to a file (when one is given)
  RunFigures check;     // txtrebuild-check on the run's output
  size_t findings = 0;  // the lines of its findings file but the header
  double floor_seconds = 0;
};

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool is_formula_file(const fs::path& path) {
  for (const char* name : {"itemscode.bin", "misscode.bin", "skillscode.bin", "skilldesccode.bin"}) {
    if (path.filename() == name) return true;
  }
  return false;
}

uint32_t head_of(const std::string& bytes) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4 && i < bytes.size(); ++i) {
    value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << (8 * i);
  }
  return value;
}

// Runs a program once in dir with these arguments, "y" on its standard input; the console goes
// to console. A run succeeds with one of the exit statuses given.
RunFigures run_command(const fs::path& program_path, std::vector<std::string> args, const fs::path& dir,
                       const fs::path& console, std::initializer_list<int> success = {0}) {
  const fs::path answer = dir / "answer.txt";
  std::ofstream(answer, std::ios::binary) << "y\n";
  const std::string program = program_path.string();
  args.insert(args.begin(), program);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  RunFigures figures;
#if defined(__GLIBC__)
  // What the bench freed (the large sets' texts) given back first: a fork copies the page tables
  // of everything the bench holds into every run's time, and the child's peak memory starts
  // from the bench's until the exec.
  malloc_trim(0);
#endif
  const double start = now();
  const pid_t child = fork();
  if (child < 0) return figures;
  if (child == 0) {
    const int in = open(answer.c_str(), O_RDONLY);
    const int out = open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || chdir(dir.c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return figures;
  figures.seconds = now() - start;
  figures.rss_mib = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
  auto seconds_of = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  figures.cpu_seconds = seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime);
  figures.ok = WIFEXITED(status) && std::find(success.begin(), success.end(), WEXITSTATUS(status)) != success.end();
  return figures;
}

// Runs the program once in dir on its template/, bin/ and out/; the console goes to console.
RunFigures run_once(const fs::path& program_path, const fs::path& dir, const fs::path& console) {
  std::error_code error;
  fs::remove_all(dir / "out", error);
  fs::remove(dir / "output.txt", error);
  return run_command(program_path, {"-template", "template", "-bin", "bin", "-output", "out", "-all"}, dir, console);
}

// Checks the copy of a run's output in dir/checked; findings or none, both are a success.
RunFigures check_once(const fs::path& check_path, const fs::path& dir) {
  return run_command(check_path, {"checked", "findings.txt"}, dir, dir / "check-console.txt", {0, 1});
}

RunFigures median_of(const std::vector<RunFigures>& runs) {
  RunFigures median = runs[runs.size() / 2];
  std::vector<double> times;
  std::vector<double> cpu_times;
  for (const RunFigures& run : runs) {
    times.push_back(run.seconds);
    cpu_times.push_back(run.cpu_seconds);
    median.rss_mib = std::max(median.rss_mib, run.rss_mib);
    median.ok = median.ok && run.ok;
  }
  std::sort(times.begin(), times.end());
  std::sort(cpu_times.begin(), cpu_times.end());
  median.seconds = times[times.size() / 2];
  median.cpu_seconds = cpu_times[cpu_times.size() / 2];
  return median;
}

// Reads every input file and writes files of the sizes the run wrote; the time it takes.
double io_floor(const fs::path& dir, const std::vector<uintmax_t>& output_sizes) {
  const fs::path scratch = dir / "floor";
  std::error_code error;
  fs::remove_all(scratch, error);
  fs::create_directories(scratch);
  std::vector<fs::path> inputs;
  for (const char* sub : {"template", "bin"}) {
    for (const auto& entry : fs::directory_iterator(dir / sub)) {
      if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
  }
  const uintmax_t largest = output_sizes.empty() ? 0 : *std::max_element(output_sizes.begin(), output_sizes.end());
  const std::string filler(static_cast<size_t>(largest), 'x');
  const double start = now();
  std::string bytes;
  for (const fs::path& input : inputs) {
    std::FILE* file = std::fopen(input.c_str(), "rb");
    if (file == nullptr) continue;
    bytes.resize(static_cast<size_t>(fs::file_size(input)));
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) std::fprintf(stderr, "short read\n");
    std::fclose(file);
  }
  size_t n = 0;
  for (uintmax_t size : output_sizes) {
    std::FILE* file = std::fopen((scratch / ("f" + std::to_string(n++) + ".txt")).c_str(), "wb");
    if (file == nullptr) continue;
    std::fwrite(filler.data(), 1, static_cast<size_t>(size), file);
    std::fclose(file);
  }
  const double seconds = now() - start;
  fs::remove_all(scratch, error);
  return seconds;
}

// The cells of every converted table of the run (data rows, the header line not counted).
uint64_t count_cells(const fs::path& dir) {
  uint64_t cells = 0;
  for (const auto& entry : fs::directory_iterator(dir / "bin")) {
    const fs::path& bin = entry.path();
    if (bin.extension() != ".bin" || is_formula_file(bin)) continue;
    const fs::path output = dir / "out" / (bin.stem().string() + ".txt");
    if (!fs::exists(output)) continue;
    const std::string text = read_all(output);
    const size_t header_end = text.find('\n');
    if (header_end == std::string::npos) continue;
    for (size_t i = header_end + 1; i < text.size(); ++i) {
      if (text[i] == '\t' || text[i] == '\n') ++cells;
    }
  }
  return cells;
}

fs::path scale_dir(const Options& options, uint32_t scale) { return options.work / ("scale-" + std::to_string(scale)); }

// Writes the set of one scale and runs the program on it once: the run must succeed; its
// outputs give the sizes the I/O floor writes and the cells counted.
bool prepare(const Options& options, uint32_t scale, ScaleFigures& figures, std::vector<uintmax_t>& output_sizes) {
  const fs::path dir = scale_dir(options, scale);
  std::error_code error;
  fs::remove_all(dir, error);
  samples::write_all_samples({dir / "template", dir / "bin"}, {scale, options.seed});
  figures.scale = scale;
  for (const char* sub : {"template", "bin"}) {
    for (const auto& entry : fs::directory_iterator(dir / sub)) {
      figures.input_bytes += entry.file_size();
      if (entry.path().extension() == ".bin" && !is_formula_file(entry.path())) {
        figures.records += head_of(read_all(entry.path()));
      }
    }
  }
  const RunFigures first = run_once(options.program, dir, dir / "console.txt");
  const std::string console = read_all(dir / "console.txt");
  if (!first.ok || console.find("success 86!") == std::string::npos) {
    std::fprintf(stderr, "the run at scale %u failed (see %s)\n", scale, (dir / "console.txt").c_str());
    return false;
  }
  for (const auto& entry : fs::directory_iterator(dir / "out")) {
    output_sizes.push_back(entry.file_size());
    figures.output_bytes += entry.file_size();
  }
  // The program also writes its log and the joined level file.
  for (const fs::path& also : {dir / "output.txt", dir / "console.txt"}) {
    if (fs::exists(also)) {
      output_sizes.push_back(fs::file_size(also));
      figures.output_bytes += fs::file_size(also);
    }
  }
  figures.cells = count_cells(dir);
  // The check reads a copy of the output: every run writes out/ again.
  fs::remove_all(dir / "checked", error);
  fs::copy(dir / "out", dir / "checked", fs::copy_options::recursive);
  const RunFigures checked = check_once(options.check, dir);
  if (!checked.ok) {
    std::fprintf(stderr, "the check at scale %u failed (see %s)\n", scale, (dir / "check-console.txt").c_str());
    return false;
  }
  const std::string findings = read_all(dir / "findings.txt");
  figures.findings = static_cast<size_t>(std::count(findings.begin(), findings.end(), '\n')) - 1;
  return true;
}

// Times every scale R times in turns: in each turn, for each scale, the baseline (when given)
// and the program with the console to a file, the program with it to /dev/null, and the I/O
// floor. A change in the machine's load over the run then weighs on every figure alike, and
// the figures compared (program and baseline, large and half, run and floor) come from the
// same moments.
bool measure_all(const Options& options, std::vector<ScaleFigures>& all) {
  std::vector<std::vector<uintmax_t>> output_sizes(all.size());
  for (size_t k = 0; k < all.size(); ++k) {
    if (!prepare(options, all[k].scale, all[k], output_sizes[k])) return false;
  }
  struct Runs {
    std::vector<RunFigures> to_file, to_null, baseline, check;
    std::vector<double> floors;
  };
  std::vector<Runs> runs(all.size());
  for (int i = 0; i < options.repeat; ++i) {
    for (size_t k = 0; k < all.size(); ++k) {
      const fs::path dir = scale_dir(options, all[k].scale);
      if (!options.baseline.empty()) runs[k].baseline.push_back(run_once(options.baseline, dir, dir / "console.txt"));
      runs[k].to_file.push_back(run_once(options.program, dir, dir / "console.txt"));
      runs[k].to_null.push_back(run_once(options.program, dir, "/dev/null"));
      runs[k].check.push_back(check_once(options.check, dir));
      runs[k].floors.push_back(io_floor(dir, output_sizes[k]));
    }
  }
  for (size_t k = 0; k < all.size(); ++k) {
    ScaleFigures& figures = all[k];
    figures.to_file = median_of(runs[k].to_file);
    figures.to_null = median_of(runs[k].to_null);
    figures.check = median_of(runs[k].check);
    std::sort(runs[k].floors.begin(), runs[k].floors.end());
    figures.floor_seconds = runs[k].floors[runs[k].floors.size() / 2];
    if (!figures.to_file.ok || !figures.to_null.ok || !figures.check.ok) {
      std::fprintf(stderr, "a run at scale %u failed\n", figures.scale);
      return false;
    }
    if (!options.baseline.empty()) {
      figures.baseline = median_of(runs[k].baseline);
      if (!figures.baseline.ok) {
        std::fprintf(stderr, "a baseline run at scale %u failed\n", figures.scale);
        return false;
      }
    }
  }
  return true;
}

// The companions' sets. A version of a table edited as the bench edits it: in row r (from 0) of
// a table with more than one column, when r % 50 == offset or, with `conflicts`, r % 5000 == 10,
// the cell of column 1 + (r / 50) % (cells - 1) of the row: a number gets `step` added, an empty
// cell becomes `step`, a text gets `tag` appended.
std::string edited(std::string_view text, size_t offset, bool conflicts, int step, char tag) {
  std::string out;
  out.reserve(text.size() + text.size() / 1000 + 64);
  size_t start = 0;
  size_t row = 0;
  bool header = true;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    end = end == std::string_view::npos ? text.size() : end + 1;
    std::string_view line = text.substr(start, end - start);
    start = end;
    if (header) {
      out.append(line);
      header = false;
      continue;
    }
    const size_t r = row++;
    const size_t cells = static_cast<size_t>(std::count(line.begin(), line.end(), '\t')) + 1;
    if (cells < 2 || (r % 50 != offset && !(conflicts && r % 5000 == 10))) {
      out.append(line);
      continue;
    }
    const size_t column = 1 + (r / 50) % (cells - 1);
    size_t at = 0;
    for (size_t c = 0; c < column; ++c) at = line.find('\t', at) + 1;
    size_t stop = line.find('\t', at);
    if (stop == std::string_view::npos) stop = line.find_first_of("\r\n", at);
    if (stop == std::string_view::npos) stop = line.size();
    const std::string_view cell = line.substr(at, stop - at);
    std::string changed;
    if (cell.empty()) {
      changed = std::to_string(step);
    } else if (cell.size() < 9 && cell.find_first_not_of("0123456789") == std::string_view::npos) {
      changed = std::to_string(std::stoul(std::string(cell)) + static_cast<unsigned long>(step));
    } else {
      changed = std::string(cell) + tag;
    }
    out.append(line.substr(0, at)).append(changed).append(line.substr(stop));
  }
  return out;
}

// About `bytes` of a table: the header and rows of `sample` (a table of the rebuild's output), the
// rows repeated, each copy's first cell followed by " " and its number so that every row has a name.
std::string repeated_table(std::string_view sample, size_t bytes) {
  std::vector<std::string_view> lines;
  for (size_t start = 0; start < sample.size();) {
    size_t end = sample.find('\n', start);
    end = end == std::string_view::npos ? sample.size() : end + 1;
    std::string_view line = sample.substr(start, end - start);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    lines.push_back(line);
    start = end;
  }
  std::string out;
  if (lines.size() < 2) return out;
  out.reserve(bytes + 4096);
  out.append(lines[0]).append("\r\n");
  for (size_t k = 0; out.size() < bytes; ++k) {
    const std::string_view row = lines[1 + k % (lines.size() - 1)];
    const size_t tab = std::min(row.find('\t'), row.size());
    out.append(row.substr(0, tab)).append(" ").append(std::to_string(k)).append(row.substr(tab)).append("\r\n");
  }
  return out;
}

void write_bytes(const fs::path& path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// One set of the companions: its folders base/, mine/ and theirs/ (changes compares base with
// mine), and what was measured on it.
struct CompanionSet {
  std::string name;
  fs::path dir;
  uint64_t input_bytes[2] = {0, 0};     // changes, merge
  uint64_t output_bytes[2] = {0, 0};    // of the plain runs
  uint64_t largest_versions[2] = {0, 0};  // the bytes of the versions of the largest table
  std::vector<uintmax_t> output_sizes[2];
  RunFigures plain[2];
  RunFigures html[2];
  double floor_seconds[2] = {0, 0};
  double held_seconds[2] = {0, 0};  // the floor with the inputs held whole
  double fastest[2] = {0, 0};
  double slowest[2] = {0, 0};
};

// Writes a set's three folders: base/ holds the tables given, mine/ and theirs/ their edited
// versions.
void write_set(const fs::path& dir, const std::vector<std::pair<std::string, std::string>>& tables) {
  std::error_code error;
  fs::remove_all(dir, error);
  for (const auto& [name, text] : tables) {
    write_bytes(dir / "base" / name, text);
    write_bytes(dir / "mine" / name, edited(text, 0, true, 1, 'm'));
    write_bytes(dir / "theirs" / name, edited(text, 25, true, 2, 't'));
  }
}

// The table files of these folders: the bytes of all, and of the versions of the largest (by name).
void measure_inputs(const std::vector<fs::path>& dirs, uint64_t& all, uint64_t& largest) {
  std::vector<std::pair<std::string, uint64_t>> sizes;
  all = 0;
  for (const fs::path& dir : dirs) {
    for (const auto& entry : fs::directory_iterator(dir)) {
      all += entry.file_size();
      sizes.emplace_back(entry.path().filename().string(), entry.file_size());
    }
  }
  std::sort(sizes.begin(), sizes.end());
  largest = 0;
  for (size_t i = 0; i < sizes.size();) {
    uint64_t versions = 0;
    size_t j = i;
    for (; j < sizes.size() && sizes[j].first == sizes[i].first; ++j) versions += sizes[j].second;
    largest = std::max(largest, versions);
    i = j;
  }
}

// The I/O floor of a companion's run: every file of the input folders read, and files of the
// sizes the run wrote written (into dir/floor). Read through one buffer of 1 MiB (`held` false:
// the least a program must do), or each file whole into memory of its own (`held`: what a
// program that holds its inputs pays besides, the pages of that memory).
double companion_floor(const fs::path& dir, const std::vector<fs::path>& input_dirs,
                       const std::vector<uintmax_t>& output_sizes, bool held) {
  const fs::path scratch = dir / "floor";
  std::error_code error;
  fs::remove_all(scratch, error);
  fs::create_directories(scratch);
  std::vector<fs::path> inputs;
  for (const fs::path& sub : input_dirs) {
    for (const auto& entry : fs::directory_iterator(sub)) {
      if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
  }
  const std::string filler(size_t{1} << 20, 'x');
  std::vector<char> chunk(size_t{1} << 20);
  std::vector<std::unique_ptr<char[]>> kept;
  const double start = now();
  for (const fs::path& input : inputs) {
    std::FILE* file = std::fopen(input.c_str(), "rb");
    if (file == nullptr) continue;
    if (held) {
      const size_t size = static_cast<size_t>(fs::file_size(input));
      kept.emplace_back(new char[size + 1]);
      if (std::fread(kept.back().get(), 1, size, file) != size) std::fprintf(stderr, "short read\n");
    } else {
      while (std::fread(chunk.data(), 1, chunk.size(), file) == chunk.size()) {
      }
    }
    std::fclose(file);
  }
  size_t n = 0;
  for (uintmax_t size : output_sizes) {
    std::FILE* file = std::fopen((scratch / ("f" + std::to_string(n++) + ".txt")).c_str(), "wb");
    if (file == nullptr) continue;
    for (uintmax_t left = size; left > 0;) {
      const size_t part = static_cast<size_t>(std::min<uintmax_t>(left, filler.size()));
      std::fwrite(filler.data(), 1, part, file);
      left -= part;
    }
    std::fclose(file);
  }
  kept.clear();
  const double seconds = now() - start;
  fs::remove_all(scratch, error);
  return seconds;
}

// One run of a companion on a set: 0 changes (base against mine), 1 merge (into out/).
RunFigures run_companion(const Options& options, const CompanionSet& set, int which, bool html) {
  std::error_code error;
  if (which == 0) {
    std::vector<std::string> args = {"base", "mine", "changes.txt"};
    if (html) args.insert(args.begin(), {"--html", "changes.html"});
    return run_command(options.changes, args, set.dir, set.dir / "changes-console.txt");
  }
  fs::remove_all(set.dir / "out", error);
  std::vector<std::string> args = {"base", "mine", "theirs", "out", "conflicts.txt"};
  if (html) args.insert(args.begin(), {"--html", "merge.html"});
  return run_command(options.merge, args, set.dir, set.dir / "merge-console.txt", {0, 1});
}

// The files a companion's plain run wrote, for its I/O floor.
void plain_outputs(CompanionSet& set, int which) {
  std::vector<fs::path> written = {set.dir / (which == 0 ? "changes.txt" : "conflicts.txt"),
                                   set.dir / (which == 0 ? "changes-console.txt" : "merge-console.txt")};
  if (which == 1) {
    for (const auto& entry : fs::directory_iterator(set.dir / "out")) written.push_back(entry.path());
  }
  set.output_sizes[which].clear();
  set.output_bytes[which] = 0;
  for (const fs::path& file : written) {
    set.output_sizes[which].push_back(fs::file_size(file));
    set.output_bytes[which] += fs::file_size(file);
  }
}

// Makes the companions' sets from the rebuild's outputs (scale 1 and the large scale) and times
// both companions on them, R times in turns, each turn with the sets' I/O floors.
bool measure_companions(const Options& options, std::vector<CompanionSet>& sets) {
  const fs::path root = options.work / "companions";
  const fs::path small_out = scale_dir(options, 1) / "out";
  const fs::path large_out = scale_dir(options, options.large) / "out";
  const std::string sample = read_all(small_out / "weapons.txt");
  if (sample.empty()) {
    std::fprintf(stderr, "no weapons.txt in %s\n", small_out.c_str());
    return false;
  }
  sets.emplace_back();
  sets.back().name = "weapons 25 MB";
  sets.back().dir = root / "weapons";
  write_set(sets.back().dir, {{"weapons.txt", repeated_table(sample, 25u << 20)}});
  std::vector<std::pair<std::string, std::string>> large;
  for (const auto& entry : fs::directory_iterator(large_out)) {
    if (entry.is_regular_file()) large.emplace_back(entry.path().filename().string(), read_all(entry.path()));
  }
  sets.emplace_back();
  sets.back().name = "large output";
  sets.back().dir = root / "large";
  write_set(sets.back().dir, large);
  large.clear();

  for (CompanionSet& set : sets) {
    measure_inputs({set.dir / "base", set.dir / "mine"}, set.input_bytes[0], set.largest_versions[0]);
    measure_inputs({set.dir / "base", set.dir / "mine", set.dir / "theirs"}, set.input_bytes[1],
                   set.largest_versions[1]);
    for (int which = 0; which < 2; ++which) {
      if (!run_companion(options, set, which, false).ok) {
        std::fprintf(stderr, "%s on the set %s failed (see %s)\n", which == 0 ? "txtrebuild-changes" : "txtrebuild-merge",
                     set.name.c_str(), set.dir.c_str());
        return false;
      }
      plain_outputs(set, which);
    }
  }
  struct Runs {
    std::vector<RunFigures> plain[2], html[2];
    std::vector<double> floors[2], held[2];
  };
  std::vector<Runs> runs(sets.size());
  for (int i = 0; i < options.repeat; ++i) {
    for (size_t k = 0; k < sets.size(); ++k) {
      CompanionSet& set = sets[k];
      for (int which = 0; which < 2; ++which) {
        runs[k].plain[which].push_back(run_companion(options, set, which, false));
        runs[k].html[which].push_back(run_companion(options, set, which, true));
        std::vector<fs::path> inputs = {set.dir / "base", set.dir / "mine"};
        if (which == 1) inputs.push_back(set.dir / "theirs");
        runs[k].floors[which].push_back(companion_floor(set.dir, inputs, set.output_sizes[which], false));
        runs[k].held[which].push_back(companion_floor(set.dir, inputs, set.output_sizes[which], true));
      }
    }
  }
  for (size_t k = 0; k < sets.size(); ++k) {
    CompanionSet& set = sets[k];
    for (int which = 0; which < 2; ++which) {
      set.plain[which] = median_of(runs[k].plain[which]);
      set.html[which] = median_of(runs[k].html[which]);
      std::vector<double>& floors = runs[k].floors[which];
      std::sort(floors.begin(), floors.end());
      set.floor_seconds[which] = floors[floors.size() / 2];
      std::vector<double>& held = runs[k].held[which];
      std::sort(held.begin(), held.end());
      set.held_seconds[which] = held[held.size() / 2];
      set.fastest[which] = set.slowest[which] = runs[k].plain[which][0].seconds;
      for (const RunFigures& run : runs[k].plain[which]) {
        set.fastest[which] = std::min(set.fastest[which], run.seconds);
        set.slowest[which] = std::max(set.slowest[which], run.seconds);
      }
      if (!set.plain[which].ok || !set.html[which].ok) {
        std::fprintf(stderr, "a companion's run on the set %s failed\n", set.name.c_str());
        return false;
      }
    }
  }
  return true;
}

void report_companions(const std::vector<CompanionSet>& sets) {
  std::printf("\n%-8s %-14s %7s %7s %8s %8s %15s %9s %8s %8s %8s %8s %9s %9s %6s\n", "program", "set", "in MiB",
              "out MiB", "wall ms", "cpu ms", "spread ms", "floor ms", "x floor", "held ms", "x held", "RSS MiB",
              "limit MiB", "html ms", "html x");
  for (const CompanionSet& set : sets) {
    for (int which = 0; which < 2; ++which) {
      const double limit = 2.0 * static_cast<double>(set.largest_versions[which]) / (1024.0 * 1024.0) +
                           kCompanionRssSlackMiB;
      const double rss = std::max(set.plain[which].rss_mib, set.html[which].rss_mib);
      std::printf("%-8s %-14s %7.1f %7.1f %8.1f %8.1f %7.1f-%-7.1f %9.1f %8.1f %8.1f %8.1f %8.1f %9.1f %9.1f %6.2f\n",
                  which == 0 ? "changes" : "merge", set.name.c_str(),
                  static_cast<double>(set.input_bytes[which]) / (1024.0 * 1024.0),
                  static_cast<double>(set.output_bytes[which]) / (1024.0 * 1024.0), set.plain[which].seconds * 1000.0,
                  set.plain[which].cpu_seconds * 1000.0, set.fastest[which] * 1000.0, set.slowest[which] * 1000.0,
                  set.floor_seconds[which] * 1000.0, set.plain[which].seconds / set.floor_seconds[which],
                  set.held_seconds[which] * 1000.0, set.plain[which].seconds / set.held_seconds[which], rss, limit,
                  set.html[which].seconds * 1000.0, set.html[which].seconds / set.plain[which].seconds);
    }
  }
  for (const CompanionSet& set : sets) {
    for (int which = 0; which < 2; ++which) {
      const char* program = which == 0 ? "changes" : "merge";
      const double multiple = set.plain[which].seconds / set.floor_seconds[which];
      const double limit = 2.0 * static_cast<double>(set.largest_versions[which]) / (1024.0 * 1024.0) +
                           kCompanionRssSlackMiB;
      const double rss = std::max(set.plain[which].rss_mib, set.html[which].rss_mib);
      const double html = set.html[which].seconds / set.plain[which].seconds;
      if (&set == &sets.front()) {
        std::printf("%s on the %s set: %.1fx its I/O floor (target at most %.0fx): %s; peak %.1f MiB against 2 x "
                    "%.1f MiB + %.0f MiB = %.1f MiB: %s; --html %.2fx (target at most %.1fx): %s\n",
                    program, set.name.c_str(), multiple, kTargetCompanionMultiple,
                    multiple <= kTargetCompanionMultiple ? "met" : "MISSED", rss,
                    static_cast<double>(set.largest_versions[which]) / (1024.0 * 1024.0), kCompanionRssSlackMiB, limit,
                    rss <= limit ? "met" : "MISSED", html, kTargetHtmlRatio, html <= kTargetHtmlRatio ? "met" : "MISSED");
      } else {
        std::printf("%s on the %s set: %.1fx its I/O floor; peak %.1f MiB against %.1f MiB: %s; --html %.2fx\n",
                    program, set.name.c_str(), multiple, rss, limit, rss <= limit ? "within" : "OVER", html);
      }
    }
  }
}

bool parse_number(const char* text, uint64_t& value) {
  const char* end = text + std::strlen(text);
  const auto [stop, error] = std::from_chars(text, end, value);
  return error == std::errc() && stop == end && end != text;
}

int usage(const char* program) {
  std::fprintf(stderr,
               "usage: %s [--program PATH] [--baseline PATH] [--check PATH] [--changes PATH] [--merge PATH] "
               "[--work DIR] [--large N] [--seed S] [--repeat R]\n",
               program);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (i + 1 >= argc) return usage(argv[0]);
    const char* value = argv[++i];
    uint64_t number = 0;
    if (arg == "--program") {
      options.program = fs::absolute(value);
    } else if (arg == "--baseline") {
      options.baseline = fs::absolute(value);
    } else if (arg == "--check") {
      options.check = fs::absolute(value);
    } else if (arg == "--changes") {
      options.changes = fs::absolute(value);
    } else if (arg == "--merge") {
      options.merge = fs::absolute(value);
    } else if (arg == "--work") {
      options.work = fs::absolute(value);
    } else if (arg == "--large" && parse_number(value, number) && number >= 2 && number <= 10000) {
      options.large = static_cast<uint32_t>(number);
    } else if (arg == "--seed" && parse_number(value, number)) {
      options.seed = number;
    } else if (arg == "--repeat" && parse_number(value, number) && number >= 1 && number <= 100) {
      options.repeat = static_cast<int>(number);
    } else {
      return usage(argv[0]);
    }
  }
  if (!fs::exists(options.program)) {
    std::fprintf(stderr, "no program at %s (build it, or give --program)\n", options.program.c_str());
    return 1;
  }
  if (!fs::exists(options.check)) {
    std::fprintf(stderr, "no txtrebuild-check at %s (build it, or give --check)\n", options.check.c_str());
    return 1;
  }
  for (const fs::path& companion : {options.changes, options.merge}) {
    if (!fs::exists(companion)) {
      std::fprintf(stderr, "no companion program at %s (build it, or give --changes or --merge)\n", companion.c_str());
      return 1;
    }
  }
  if (!options.baseline.empty() && !fs::exists(options.baseline)) {
    std::fprintf(stderr, "no baseline program at %s\n", options.baseline.c_str());
    return 1;
  }
  std::printf("program %s, work directory %s, median of %d runs\n", options.program.c_str(), options.work.c_str(),
              options.repeat);
  std::vector<ScaleFigures> all;
  for (uint32_t scale : {1U, options.large / 2, options.large}) {
    ScaleFigures figures;
    figures.scale = scale;
    all.push_back(figures);
  }
  if (!measure_all(options, all)) return 1;
  std::vector<CompanionSet> companion_sets;
  if (!measure_companions(options, companion_sets)) return 1;
  std::printf("\n%6s %8s %9s %7s %7s %8s %8s %10s %9s %8s %9s %9s\n", "scale", "records", "cells", "in MiB",
              "out MiB", "wall ms", "cpu ms", "records/s", "Mcells/s", "RSS MiB", "floor ms", "null ms");
  for (const ScaleFigures& f : all) {
    std::printf("%6u %8llu %9llu %7.1f %7.1f %8.1f %8.1f %10.0f %9.2f %8.1f %9.1f %9.1f\n", f.scale,
                static_cast<unsigned long long>(f.records), static_cast<unsigned long long>(f.cells),
                static_cast<double>(f.input_bytes) / (1024.0 * 1024.0),
                static_cast<double>(f.output_bytes) / (1024.0 * 1024.0), f.to_file.seconds * 1000.0,
                f.to_file.cpu_seconds * 1000.0, static_cast<double>(f.records) / f.to_file.seconds,
                static_cast<double>(f.cells) / f.to_file.seconds / 1e6, f.to_file.rss_mib, f.floor_seconds * 1000.0,
                f.to_null.seconds * 1000.0);
  }
  const ScaleFigures& half = all[1];
  const ScaleFigures& large = all[2];
  const double ratio = large.to_file.seconds / half.to_file.seconds;
  double peak = 0;
  for (const ScaleFigures& f : all) peak = std::max({peak, f.to_file.rss_mib, f.to_null.rss_mib});
  std::printf("\nlarge/half time ratio %.2f (target at most %.1f): %s; cpu time ratio %.2f\n", ratio, kTargetRatio,
              ratio <= kTargetRatio ? "met" : "MISSED", large.to_file.cpu_seconds / half.to_file.cpu_seconds);
  std::printf("peak resident memory %.1f MiB (target under %.0f MiB): %s\n", peak, kTargetRssMiB,
              peak < kTargetRssMiB ? "met" : "MISSED");
  std::printf("large run, console to a file %.1f ms, to /dev/null %.1f ms (%+.1f%%)\n", large.to_file.seconds * 1000.0,
              large.to_null.seconds * 1000.0,
              (large.to_file.seconds - large.to_null.seconds) / large.to_null.seconds * 100.0);
  const double floor_multiple = large.to_file.seconds / large.floor_seconds;
  std::printf("large run, %.1f ms wall, %.1f ms cpu: %.1fx its I/O floor of %.1f ms (target at most %.0fx): %s\n",
              large.to_file.seconds * 1000.0, large.to_file.cpu_seconds * 1000.0, floor_multiple,
              large.floor_seconds * 1000.0, kTargetFloorMultiple, floor_multiple <= kTargetFloorMultiple ? "met" : "MISSED");
  std::printf("\n%6s %9s %9s %8s %9s\n", "scale", "check ms", "cpu ms", "RSS MiB", "findings");
  for (const ScaleFigures& f : all) {
    std::printf("%6u %9.1f %9.1f %8.1f %9zu\n", f.scale, f.check.seconds * 1000.0, f.check.cpu_seconds * 1000.0,
                f.check.rss_mib, f.findings);
  }
  const double check_ratio = large.check.seconds / large.to_file.seconds;
  std::printf("check of the large output %.1f ms, the run that wrote it %.1f ms: %.2fx (target at most %.1fx): %s\n",
              large.check.seconds * 1000.0, large.to_file.seconds * 1000.0, check_ratio, kTargetCheckRatio,
              check_ratio <= kTargetCheckRatio ? "met" : "MISSED");
  std::printf("check large/half time ratio %.2f (target at most %.1f): %s; peak %.1f MiB (target under %.0f MiB): %s\n",
              large.check.seconds / half.check.seconds, kTargetRatio,
              large.check.seconds / half.check.seconds <= kTargetRatio ? "met" : "MISSED", large.check.rss_mib,
              kTargetRssMiB, large.check.rss_mib < kTargetRssMiB ? "met" : "MISSED");
  if (!options.baseline.empty()) {
    std::printf("baseline %s\n", options.baseline.c_str());
    std::printf("large run of the baseline, %.1f ms wall, %.1f ms cpu, %.1f MiB: %.1fx the I/O floor\n",
                large.baseline.seconds * 1000.0, large.baseline.cpu_seconds * 1000.0, large.baseline.rss_mib,
                large.baseline.seconds / large.floor_seconds);
    const double speedup = large.baseline.seconds / large.to_file.seconds;
    std::printf("speed against the baseline: %.2fx by wall time (target at least %.1fx): %s; %.2fx by cpu time\n",
                speedup, kTargetSpeedup, speedup >= kTargetSpeedup ? "met" : "MISSED",
                large.baseline.cpu_seconds / large.to_file.cpu_seconds);
  }
  report_companions(companion_sets);
  return 0;
}
