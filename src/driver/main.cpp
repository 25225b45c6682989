#include <cstdio>
#include <cstdlib>

#include "base/console.h"
#include "base/files.h"
#include "driver/driver.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Each table reads and writes buffers of up to a few MiB: kept in the heap once freed, the next
  // table reuses them instead of mapping (and faulting in) fresh pages.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
  const std::vector<std::string> args = console_arguments(argc, argv);
  const int status = run_program(argc > 0 ? argv[0] : "txtrebuild", args);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return status;  // the sanitizers look for leaks and races as the program ends
#else
  // What the run holds (its tables, lists and stores, the workers' heaps) goes with the process:
  // freeing it piece by piece first costs a large run about a twentieth of its time. Every file
  // is closed by now; the console is flushed here.
  files::remove_scratch_folder();
  std::fflush(nullptr);
  std::_Exit(status);
#endif
}
