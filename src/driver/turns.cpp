#include "driver/turns.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "base/files.h"
#include "base/log.h"
#include "base/lookup_trace.h"
#include "base/registry.h"
#include "base/release.h"
#include "driver/releaser.h"
#include "driver/workers.h"
#include "engine/conversion.h"
#include "formula/formula.h"
#include "formula/formula_store.h"
#include "lookups/code_list.h"
#include "lookups/strings.h"
#include "lookups/declaration.h"
#include "tables/lookup_columns.h"

namespace {

bool g_restart_for_testing = false;

// What the columns of a module's tables read from elsewhere: modules whose phase 1 makes it
// (the providers of code lists, the string tables, the item types for the tc offset) and
// formula stores.
struct Reads {
  std::vector<int> modules;
  std::vector<FormulaStore> stores;
};

const std::vector<Reads>& module_reads() {
  static const std::vector<Reads> reads = [] {
    std::vector<Reads> made(kModuleCount);
    std::vector<int> provider(64, kModuleCount);
    for (const TableDeclaration* table : table_declarations()) {
      for (const ProvidedList& list : table->provides) {
        const auto at = static_cast<size_t>(list.list);
        if (at < provider.size()) provider[at] = module_index(table->module);
      }
    }
    for (const TableDeclaration* table : table_declarations()) {
      const int module = module_index(table->module);
      if (module == kModuleCount || table->lookups == nullptr) continue;
      Reads& needs = made[static_cast<size_t>(module)];
      for (const auto& [header, column] : table->lookups->columns()) {
        for (const List list : lists_read(column)) {
          const auto at = static_cast<size_t>(list);
          needs.modules.push_back(at < provider.size() ? provider[at] : kModuleCount);
        }
        if (reads_string_keys(column.kind)) needs.modules.push_back(module_index("string"));
        if (column.kind == LookupKind::treasure_class) needs.modules.push_back(module_index("itemtypes"));
        if (column.kind == LookupKind::formula) needs.stores.push_back(column.store);
      }
    }
    return made;
  }();
  return reads;
}

// Whether everything the module's columns read is made: it cannot change while a worker reads it.
bool reads_settled(int index) {
  const Reads& reads = module_reads()[static_cast<size_t>(index)];
  for (const int module : reads.modules) {
    if (module == kModuleCount || module_entry(module).phase_reached < 1) return false;
  }
  for (const FormulaStore store : reads.stores) {
    if (!formula_store_loaded(store)) return false;
  }
  return true;
}

// The phases from..to of a module, each with its lines; stops at the first that fails. On the
// driver every phase started is recorded in the registry.
struct PhasesRun {
  int32_t last = 0;  // the last phase started
  bool succeeded = true;
};
PhasesRun run_phases(int index, int32_t from, int32_t to, bool on_driver) {
  PhasesRun run;
  for (int32_t phase = from; phase <= to; ++phase) {
    log_printf("****************phase %d****************\r\n", phase);
    run.last = phase;
    if (on_driver) module_entry(index).phase_reached = phase;
    if (call_module_phase(index, phase) == 1) {
      log_printf("****************success****************\r\n");
    } else {
      run.succeeded = false;
      break;
    }
  }
  return run;
}

// The end of a turn, after its last phase: the tables its phase 1 kept and phase 5 did not
// replace are written, the outcome counted.
void end_turn(int index, bool succeeded, RunTotals& totals) {
  ModuleEntry& entry = module_entry(index);
  // The tables of its phase 1 that phase 5 did not replace are written as converted then; every
  // table its phase 1 kept in memory is normally written anew by its phase 5.
  if (!write_held_tables(index) && succeeded) succeeded = false;
  if (!succeeded) report_failed_turn(totals, entry.name);
  const int label = static_cast<int>(entry.name.size());
  log_printf("****************%.*s****************\r\n\r\n\r\n", label, entry.name.data());
  if (succeeded) {
    ++totals.successes;
  } else {
    ++totals.failures;
  }
}

// A turn's part given to a worker, with the driver's lines that follow it until the next one.
struct Turn {
  int index = 0;
  int32_t from = 5;
  release::Journal journal{true};
  PhasesRun run;
  bool started = false;  // by a worker, or taken back by the driver before any worker came to it
  bool done = false;
  release::Journal after{false};
};

class Walk : public release::AheadRunner {
 public:
  Walk(int workers, RunTotals& totals) : totals_(totals) {
    if (workers > 0) {
      releaser_.emplace();
      pool_.emplace(workers);
      // The driver's lines and files wait behind what the releaser still has to put in place.
      release::set_current(&pending_);
    }
    s_walk = this;
    release::set_before_file_work(&Walk::release_all_now);
    release::set_before_numbering(&Walk::hand_over_all_now);
    if (pool_) release::set_ahead_runner(this);
  }
  ~Walk() {
    release::set_ahead_runner(nullptr);
    formula::forget_ahead_jobs();
    forget_string_tables_ahead();
    release::set_current(nullptr);
    release::set_before_file_work(nullptr);
    release::set_before_numbering(nullptr);
    s_walk = nullptr;
  }
  // Releases every turn still out and waits until everything is in place (a RestartRun may
  // come of it).
  void finish() { release_everything(); }
  Walk(const Walk&) = delete;
  Walk& operator=(const Walk&) = delete;

  // Work done ahead (formula stores, string tables) goes before the turns waiting: the largest
  // modules' conversions wait for it.
  void give(std::function<void()> job) override { pool_->run_first(std::move(job)); }
  void take(release::Journal&& journal) override {
    release::Journal* current = release::current();
    if (current == nullptr) {
      // The driver was working on files itself: from here its lines wait again.
      release::set_current(&pending_);
      current = &pending_;
    }
    current->append(std::move(journal));
  }

  void turn(int index) {
    release_ready();
    ModuleEntry& entry = module_entry(index);
    const int label = static_cast<int>(entry.name.size());
    log_printf("****************[%d]****************\r\n", index);
    log_printf("****************%.*s****************\r\n", label, entry.name.data());
    if (entry.phase1_failed) {
      // Its phase 1 already failed as another module's dependency: the table was never
      // converted, so the module cannot count as a success.
      end_turn(index, false, totals_);
      return;
    }
    // Phases 1 and 2 run dependencies and load what others read; phases 3 and 4 only read what
    // is made (the levels module joins its compiled files again in each).
    const int32_t to_worker = converts_alone(index) && entry.phase_reached == 0 ? 1 : 3;
    if (entry.phase_reached + 1 < to_worker) {
      const PhasesRun run = run_phases(index, entry.phase_reached + 1, to_worker - 1, true);
      if (!run.succeeded) {
        end_turn(index, false, totals_);
        return;
      }
    }
    const int32_t from = entry.phase_reached + 1;
    if (from > 5 || !pool_ || lookup_trace::listener() != nullptr || !reads_settled(index)) {
      end_turn(index, run_phases(index, from, 5, true).succeeded, totals_);
      return;
    }
    give_to_worker(index, from);
  }

 private:
  void give_to_worker(int index, int32_t from) {
    auto turn = std::make_shared<Turn>();
    turn->index = index;
    turn->from = from;
    {
      const std::lock_guard lock(mutex_);
      // What the driver did since the last turn out was released comes before this turn.
      if (turns_.empty()) hand_over(pending_);
      turns_.push_back(turn);
    }
    release::set_current(&turn->after);
    pool_->run([this, job = std::move(turn)] {
      {
        const std::lock_guard lock(mutex_);
        if (job->started) return;
        job->started = true;
      }
      release::set_current(&job->journal);
      PhasesRun run = run_phases(job->index, job->from, 5, false);
      release::set_current(nullptr);
      // Told while the lock is held: the driver may end the walk (and the condition) as soon as
      // it sees the turn done.
      const std::lock_guard lock(mutex_);
      job->run = run;
      job->done = true;
      finished_.notify_all();
    });
  }

  // Releases the turns at the front that are done.
  void release_ready() {
    for (;;) {
      {
        const std::lock_guard lock(mutex_);
        if (turns_.empty() || !turns_.front()->done) return;
      }
      release_front();
    }
  }

  void release_all() {
    while (true) {
      {
        const std::lock_guard lock(mutex_);
        if (turns_.empty()) return;
      }
      release_front();
    }
  }

  static void release_all_now() {
    if (s_walk != nullptr) s_walk->release_everything();
  }

  static void hand_over_all_now() {
    if (s_walk != nullptr && s_walk->releaser_) s_walk->hand_over_all();
  }

  // Everything made before this point given to the releaser, not waited for: the turns still
  // out (unless one is being released: those still out come after it) and the driver's own work.
  void hand_over_all() {
    if (!releasing_) release_all();
    if (release::Journal* waiting = release::current()) hand_over(*waiting);
  }

  // Everything made before this point put in place, waited for. The driver then works on files
  // itself until the next turn goes out.
  void release_everything() {
    if (!releaser_) return;
    hand_over_all();
    if (!releaser_->wait_until_done()) restart();
    release::set_current(nullptr);
  }

  // Gives a complete journal to the releaser, taking its actions first (the driver's work).
  void hand_over(release::Journal& journal) {
    // A file of the driver's own that waits in its journal, half made, cannot be released now.
    if (journal.files_open() > 0) restart();
    take_actions(journal);
    releaser_->give(std::move(journal));
    journal.clear();
  }

  [[noreturn]] static void restart() {
    release::set_restarting(true);
    throw release::RestartRun{};
  }

  void release_front() {
    std::shared_ptr<Turn> turn;
    bool taken_back = false;
    {
      std::unique_lock lock(mutex_);
      turn = turns_.front();
      if (!turn->started) {
        // Every worker is busy: the driver, which would only wait, does the turn itself.
        turn->started = true;
        taken_back = true;
      } else {
        finished_.wait(lock, [&turn] { return turn->done; });
      }
      turns_.pop_front();
    }
    // A file operation that did not succeed as it was taken to: the run starts again.
    if (releaser_->failed()) restart();
    releasing_ = true;
    release::Journal ending{false};
    release::set_current(&ending);
    PhasesRun run = turn->run;
    if (taken_back) {
      run = run_phases(turn->index, turn->from, 5, true);
    } else {
      // Driver work the worker was asked for: the run starts again.
      if (turn->journal.unusable() || g_restart_for_testing) restart();
      hand_over(turn->journal);
      module_entry(turn->index).phase_reached = run.last;
    }
    end_turn(turn->index, run.succeeded, totals_);
    hand_over(ending);
    // What the driver did while the turn was out: its lines, and its files, which it took to be
    // written.
    hand_over(turn->after);
    releasing_ = false;
    const std::lock_guard lock(mutex_);
    release::set_current(turns_.empty() ? &pending_ : &turns_.back()->after);
  }

  static inline Walk* s_walk = nullptr;
  RunTotals& totals_;
  std::mutex mutex_;
  std::condition_variable finished_;
  std::deque<std::shared_ptr<Turn>> turns_;
  bool releasing_ = false;
  // The driver's lines and files while no turn is out and the releaser may still be busy.
  release::Journal pending_{false};
  std::optional<Releaser> releaser_;
  // Last, so that it is the first to go: its threads end (they run what is still queued, turns
  // the driver took back, which find themselves started) before what their jobs use.
  std::optional<WorkerPool> pool_;
};

// What a run changes as it goes, as it was when the walk started: a restart puts it back.
struct RunStart {
  std::vector<std::string> turn_states;
  int32_t tc = 0;
  unsigned temporary_serial = 0;
  LogPosition log;

  RunStart() : tc(tc_offset()), temporary_serial(files::temporary_serial()), log(log_position()) {
    for (int index = 0; index < kModuleCount; ++index) turn_states.push_back(saved_turn_state(index));
  }
  void restore() const {
    reset_code_lists();
    reset_string_tables();
    reset_formula_stores();
    forget_held_tables();
    for (int index = 0; index < kModuleCount; ++index) {
      ModuleEntry& entry = module_entry(index);
      entry.phase_reached = 0;
      entry.phase1_failed = false;
      restore_turn_state(index, turn_states[static_cast<size_t>(index)]);
    }
    set_tc_offset(tc);
    files::set_temporary_serial(temporary_serial);
    // What was written already is not written again.
    skip_log_since(log);
  }
};

RunTotals walk_modules(int selected, int workers) {
  RunTotals totals;
  Walk walk(workers, totals);
  // The string tables, read by most modules' conversions, load on a worker from the start.
  if (selected == kModuleCount) load_string_tables_ahead(run_dirs());
  for (int index = 0; index < kModuleCount; ++index) {
    if (selected != kModuleCount && index != selected) continue;
    walk.turn(index);
  }
  walk.finish();
  return totals;
}

}  // namespace

RunTotals run_turns(int selected, int workers) {
  set_modules_run_to_phase5(selected);
  const RunStart start;
  RunTotals totals;
  try {
    totals = walk_modules(selected, workers);
  } catch (const release::RestartRun&) {
    // A file taken to be written was not: the run is done again on this thread alone, as a run
    // without workers goes, its files written again (the same bytes) and its lines from where
    // the released ones end.
    release::set_restarting(false);
    start.restore();
    totals = walk_modules(selected, 0);
  }
  set_modules_run_to_phase5(-1);
  forget_held_tables();
  return totals;
}

void set_restart_for_testing(bool restart) { g_restart_for_testing = restart; }
