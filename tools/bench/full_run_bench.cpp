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
//   txtrebuild-bench [--program PATH] [--baseline PATH] [--check PATH] [--work DIR] [--large N]
//                    [--seed S] [--repeat R]
//
// Each time is the median of R runs (default 5), all the runs of all the scales (and the I/O
// floors) taken in turns; the memory is the largest of them. The exit
// status is 1 when a run fails.
#include <fcntl.h>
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
#include <string>
#include <string_view>
#include <vector>

#include "sample_kit.h"

namespace fs = std::filesystem;

namespace {

constexpr double kTargetRatio = 2.2;
constexpr double kTargetRssMiB = 64.0;
constexpr double kTargetFloorMultiple = 6.0;  // the large run, as a multiple of its I/O floor
constexpr double kTargetSpeedup = 1.6;        // the large run against the baseline, by wall time
constexpr double kTargetCheckRatio = 1.0;     // checking the large output, against the run that wrote it

struct Options {
  fs::path program = TXTREBUILD_BENCH_PROGRAM;
  fs::path baseline;  // empty: no baseline timed
  fs::path check = TXTREBUILD_BENCH_CHECK;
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

bool parse_number(const char* text, uint64_t& value) {
  const char* end = text + std::strlen(text);
  const auto [stop, error] = std::from_chars(text, end, value);
  return error == std::errc() && stop == end && end != text;
}

int usage(const char* program) {
  std::fprintf(stderr,
               "usage: %s [--program PATH] [--baseline PATH] [--check PATH] [--work DIR] [--large N] [--seed S] "
               "[--repeat R]\n",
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
  return 0;
}
