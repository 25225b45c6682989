#include "base/console.h"
#include "driver/driver.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args = console_arguments(argc, argv);
  return run_program(argc > 0 ? argv[0] : "txtrebuild", args);
}
