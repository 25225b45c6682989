// txtrebuild-samples DIR: writes the bundled sample data set into DIR/template and DIR/bin.
#include <cstdio>

#include "sample_kit.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <directory>\n", argc > 0 ? argv[0] : "txtrebuild-samples");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  const int written = samples::write_all_samples({root / "template", root / "bin"});
  std::printf("%d sample tables written to %s\n", written, root.string().c_str());
  return 0;
}
