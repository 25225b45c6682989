// txtrebuild-samples DIR [--scale N] [--seed S]: writes the sample data set into DIR/template
// and DIR/bin. Scale 1 (the default) is the bundled set under examples/, whatever the seed;
// a larger scale repeats every table N times over, the seed varying the repeated copies.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "sample_kit.h"

namespace {

// A scale beyond this would make a set of many gigabytes.
constexpr uint64_t kMaxScale = 10000;

int usage(const char* program) {
  std::fprintf(stderr, "usage: %s <directory> [--scale N] [--seed S]   (N from 1 to %llu, default 1; seed default 1)\n",
               program, static_cast<unsigned long long>(kMaxScale));
  return 2;
}

bool parse_number(std::string_view text, uint64_t& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

int main(int argc, char** argv) {
  const char* program = argc > 0 ? argv[0] : "txtrebuild-samples";
  const char* directory = nullptr;
  samples::SampleOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--scale" || arg == "--seed") {
      uint64_t value = 0;
      if (i + 1 >= argc || !parse_number(argv[i + 1], value)) {
        std::fprintf(stderr, "%s needs a decimal number\n", argv[i]);
        return usage(program);
      }
      ++i;
      if (arg == "--seed") {
        options.seed = value;
      } else if (value < 1 || value > kMaxScale) {
        std::fprintf(stderr, "--scale must be from 1 to %llu\n", static_cast<unsigned long long>(kMaxScale));
        return usage(program);
      } else {
        options.scale = static_cast<uint32_t>(value);
      }
    } else if (directory == nullptr && !arg.empty() && arg[0] != '-') {
      directory = argv[i];
    } else {
      return usage(program);
    }
  }
  if (directory == nullptr) return usage(program);
  const std::filesystem::path root = directory;
  const int written = samples::write_all_samples({root / "template", root / "bin"}, options);
  std::printf("%d sample tables written to %s (scale %u, seed %llu)\n", written, root.string().c_str(),
              options.scale, static_cast<unsigned long long>(options.seed));
  return 0;
}
