// Shared pieces of the fuzz targets: quiet logging and seed corpora made from the sample set.
//
// Every target writes its seeds when started with the environment variable
// TXTREBUILD_MAKE_SEEDS=<dir> (and TXTREBUILD_EXAMPLES=<examples dir>), then exits.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fuzz_kit {

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void write_seed(const std::filesystem::path& dir, const std::string& name, const std::string& bytes) {
  std::filesystem::create_directories(dir);
  std::ofstream(dir / name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Silences the console (the log goes to standard output) and, when asked, writes the seeds.
template <typename MakeSeeds>
void initialize(MakeSeeds make_seeds) {
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
  const char* seeds = std::getenv("TXTREBUILD_MAKE_SEEDS");
  const char* examples = std::getenv("TXTREBUILD_EXAMPLES");
  if (seeds != nullptr && examples != nullptr) {
    make_seeds(std::filesystem::path(seeds), std::filesystem::path(examples));
    std::exit(0);
  }
}

// Splits fuzz bytes at the first n separators.
inline std::vector<std::string> split(const uint8_t* data, size_t size, char separator) {
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < size; ++i) {
    if (static_cast<char>(data[i]) == separator) {
      parts.emplace_back();
    } else {
      parts.back() += static_cast<char>(data[i]);
    }
  }
  return parts;
}

}  // namespace fuzz_kit
