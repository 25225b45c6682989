#include "base/console.h"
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
  return run_program(argc > 0 ? argv[0] : "txtrebuild", args);
}
