/*
 * Runs the program from its arguments to its exit status: it reads the options, opens the log,
 * asks for confirmation, prepares folders and registry, runs the turns and prints the totals. The
 * set-up comes before run_turns because the handlers are given the run's folders and are looked up
 * in the filled registry. Paths that get past the help text close the log before waiting for the
 * last keys.
 */
#include "driver/driver.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "base/files.h"
#include "base/interrupt.h"
#include "engine/conversion.h"
#include "base/log.h"
#include "driver/options.h"
#include "driver/turns.h"
#include "driver/workers.h"
#include "base/registry.h"

namespace {

void print_help(const std::string& program_path) {
  const std::string program = std::filesystem::path(program_path).filename().string();
  // A path ending in a separator has no file name, so the whole path is shown instead.
  log_printf("Usage: %s [args]\r\n", program.empty() ? program_path.c_str() : program.c_str());
  log_printf("    -tc <specific tc offset>\r\n");
  log_printf("    -template <template path>\r\n");
  log_printf("    -bin <bin path>\r\n");
  log_printf("    -output <output txt path>\r\n");
  log_printf("    -all | -file <specific file prefix>\r\n");
}

void create_output_dir(const std::string& dir) {
  std::error_code error;
  if (std::filesystem::is_directory(dir, error)) return;
  std::filesystem::create_directories(dir, error);
  // The folder's presence decides, not the error code, so a folder that appeared in the meantime
  // is accepted. A failure is only logged and the run goes on.
  if (!std::filesystem::is_directory(dir, error)) {
    log_printf("cannot create output directory %s\r\n", dir.c_str());
  }
}

// A missing input folder is said once, before the modules report their missing files.
void report_missing_input_dirs(const RunDirs& dirs) {
  std::error_code error;
  if (!std::filesystem::is_directory(dirs.template_dir, error)) {
    log_printf("cannot find template folder %s\r\n", dirs.template_dir.c_str());
  }
  if (!std::filesystem::is_directory(dirs.bin_dir, error)) {
    log_printf("cannot find bin folder %s\r\n", dirs.bin_dir.c_str());
  }
}

}  // namespace

// Adds the module's name on a line of its own for the summary; totals.failures is not changed
// here.
void report_failed_turn(RunTotals& totals, std::string_view module) {
  totals.failed_list.append(module);
  totals.failed_list += "\r\n";
  LOG_ERROR_LOCATION();
  log_printf("****************failed****************\r\n");
}

namespace {

// The total is always kModuleCount, also when a single module was selected.
void print_summary(const RunTotals& totals) {
  if (totals.failures > 0) {
    LOG_ERROR_LOCATION();
    log_printf("finished" TXT_FULL_STOPS "total %d" TXT_FULL_STOPS "success %d" TXT_FULL_STOPS "failed %d!\r\n",
               kModuleCount, totals.successes, totals.failures);
    LOG_ERROR_LOCATION();
    log_printf("Failed list:\r\n%s\r\n", totals.failed_list.c_str());
  } else {
    log_printf("finished" TXT_FULL_STOPS "total %d" TXT_FULL_STOPS "success %d!\r\n", kModuleCount,
               totals.successes);
  }
}

// Closing first puts the buffered text into the file before the program sits waiting for a key.
void finish_and_wait() {
  log_close();
  interrupt::read_key();
  interrupt::read_key();
}

}  // namespace

// Runs the turns alone: no log is opened, no folders are set and the registry is not filled here,
// and a note about an ignored worker setting is not printed.
RunTotals run_modules(int selected) { return run_turns(selected, worker_setting(std::getenv("TXTREBUILD_THREADS")).workers); }

int run_program(const std::string& program_path, const std::vector<std::string>& args) {
  const Options options = parse_options(args);
  if (options.help) {
    print_help(program_path);
    interrupt::read_key();
    return 0;
  }
  // Opened only after the help branch, so asking for help does not truncate an existing
  // output.txt.
  log_open("output.txt");
  const WorkerSetting workers = worker_setting(std::getenv("TXTREBUILD_THREADS"));
  if (!workers.ignored.empty()) log_write(workers.ignored);
  // Shown unsigned here and signed below: an offset of -1 reads 4294967295 on this line and -1 on
  // the later one.
  log_printf("    tc offset %u\r\n", static_cast<uint32_t>(options.tc));
  set_tc_offset(options.tc);
  log_printf("set tc to %d\r\n", options.tc);
  log_printf("Args:\r\n");
  log_printf("    template path %s\r\n", options.dirs.template_dir.c_str());
  log_printf("    bin path %s\r\n", options.dirs.bin_dir.c_str());
  log_printf("    output path %s\r\n", options.dirs.output_dir.c_str());
  if (options.all) {
    log_printf("    all module\r\n");
  } else {
    log_printf("    module %s\r\n", options.file_value.c_str());
  }
  log_printf("confirm start?(y/n)");
  const int answer = interrupt::read_key();
  // Any other key ends the program with status 0 before a folder is created or a module run.
  if (answer != 'y' && answer != 'Y') {
    finish_and_wait();
    return 0;
  }

  create_output_dir(options.dirs.output_dir);
  report_missing_input_dirs(options.dirs);
  set_run_dirs(options.dirs);
  // Has to precede run_turns: it gives the entries their handlers and sets every phase reached
  // back to 0.
  fill_registry();

  // kModuleCount, one past the last index, stands for every module.
  const RunTotals totals = run_turns(options.all ? kModuleCount : options.selected, workers.workers);
  files::remove_scratch_folder();
  print_summary(totals);
  log_printf("press RETURN to exit!\r\n");
  finish_and_wait();
  return totals.failures > 0 ? 1 : 0;
}
