/*
 * Drives table modules phase by phase inside the test process. start_run resets the shared program
 * state and sets the run directories that the phases then use. run_module calls it once, then
 * joins the logs of its run_phase calls until a result differs from 1.
 */
#include "lookups/module_run.h"

#include "driver/log.h"
#include "driver/registry.h"
#include "lookups/code_list.h"

namespace fixture {

void start_run(const RunTree& tree) {
  fixture::reset_program_state();
  set_run_dirs({tree.template_dir.string(), tree.bin_dir.string(), tree.output_dir.string()});
  fs::create_directories(tree.output_dir);
}

ModuleRun run_phase(const RunTree& tree, std::string_view module, int phase) {
  const fs::path log_path = tree.root / "phase-log.txt";
  log_open(log_path.string());
  const int index = module_index(module);
  set_phase_reached(index, phase);
  ModuleRun run;
  run.result = call_module_phase(index, phase);
  // Closed before it is read, so that read_file sees the complete text.
  log_close();
  run.log = read_file(log_path);
  return run;
}

ModuleRun run_module(const RunTree& tree, std::string_view module, int last_phase) {
  start_run(tree);
  ModuleRun run;
  for (int phase = 1; phase <= last_phase; ++phase) {
    ModuleRun one = run_phase(tree, module, phase);
    run.result = one.result;
    run.log += one.log;
    if (one.result != 1) break;
  }
  return run;
}

}  // namespace fixture
