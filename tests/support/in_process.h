// Runs table modules inside the test process, as the driver would, on a RunTree: a test can
// then run a phase the program would skip, fill the lists of providers it stands in for, and
// look at the lists and tables a module leaves behind. Every run-wide table is reset when a run
// starts and when it ends.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "lookups/code_list.h"
#include "support/fixture.h"

namespace fixture {

class InProcessRun {
 public:
  // keep_lists: the code lists a test filled before the run stay as they are.
  explicit InProcessRun(const RunTree& tree, bool keep_lists = false);
  ~InProcessRun();
  InProcessRun(const InProcessRun&) = delete;
  InProcessRun& operator=(const InProcessRun&) = delete;

  // One phase of a registered module, recorded as reached first (as the driver does).
  int phase(std::string_view module, int phase);
  // Phases 1 to last of a module in order, stopping at the first failure; the last result.
  int phases(std::string_view module, int last = 5);
  // What the modules logged so far. Ends the log file: later messages reach the console only.
  std::string log();

 private:
  std::filesystem::path log_path_;
};

// What fill_list does with the provider's own module.
enum class ProviderRun {
  unchanged,  // a dependency on the provider still runs its phase 1 (which collects the list again)
  done,       // recorded as run: a dependency on the provider leaves the filled list alone
};

// Gives a provider's list exactly these entries, as its phase 1 would have collected them. Call
// it after the InProcessRun is made (which records every module as not run).
void fill_list(List provider, const std::vector<std::string>& entries, ProviderRun run = ProviderRun::unchanged);
// A list of n generated entries: prefix + position.
void fill_numbered_list(List provider, std::string_view prefix, uint32_t n);

bool contains(std::string_view text, std::string_view part);

}  // namespace fixture
