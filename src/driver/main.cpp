#include <cstdio>
#include <string>
#include <vector>

#include "driver/driver.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv) {
#if defined(_WIN32)
  // Console lines already end in "\r\n": write them as they are.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return run_program(argc > 0 ? argv[0] : "txtrebuild", args);
}
