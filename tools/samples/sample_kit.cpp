#include "sample_kit.h"

#include <map>

namespace samples {

namespace {

std::map<std::string, SampleWriter>& writers() {
  static std::map<std::string, SampleWriter> all;
  return all;
}

}  // namespace

void SampleDirs::write_template(std::string_view name, std::string_view text) const {
  fixture::write_file(template_dir / (std::string(name) + ".txt"), text);
}

void SampleDirs::write_bin(std::string_view name, std::string_view bytes) const {
  fixture::write_file(bin_dir / (std::string(name) + ".bin"), bytes);
}

bool register_sample(std::string_view name, SampleWriter writer) {
  writers()[std::string(name)] = writer;
  return true;
}

int write_all_samples(const SampleDirs& dirs) {
  std::filesystem::create_directories(dirs.template_dir);
  std::filesystem::create_directories(dirs.bin_dir);
  int written = 0;
  for (const auto& [name, writer] : writers()) {
    writer(dirs);
    ++written;
  }
  return written;
}

}  // namespace samples
