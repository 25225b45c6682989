#include <cstdio>
#include <string>
#include <vector>

#include "driver/driver.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#if defined(_WIN32)
  // Console lines already end in "\r\n": write them as they are.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
#if defined(__GLIBC__)
  // Each table reads and writes buffers of up to a few MiB: kept in the heap once freed, the next
  // table reuses them instead of mapping (and faulting in) fresh pages.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return run_program(argc > 0 ? argv[0] : "txtrebuild", args);
}
