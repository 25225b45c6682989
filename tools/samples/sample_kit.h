// The bundled sample data set: every table module adds one writer here that makes its
// template(s) and .bin file(s) (invented data, consistent with the other tables' samples).
// txtrebuild-samples runs every writer into a directory with template/ and bin/ below it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/fixture.h"

namespace samples {

using fixture::Bin;
using fixture::table;

// The tc offset a whole run of the sample set uses: the itemtypes sample has one item type with a
// treasure class, so it sets 32 * 1 + 1. Treasure-class fields of the samples count from it.
inline constexpr uint16_t kSampleTcOffset = 33;

struct SampleDirs {
  std::filesystem::path template_dir;
  std::filesystem::path bin_dir;
  void write_template(std::string_view name, std::string_view text) const;
  void write_bin(std::string_view name, std::string_view bytes) const;
};

using SampleWriter = void (*)(const SampleDirs& dirs);
bool register_sample(std::string_view name, SampleWriter writer);

#define REGISTER_SAMPLE(name, writer) \
  [[maybe_unused]] static const bool txt_sample_registered_##name = ::samples::register_sample(#name, writer)

// Writes every registered sample; returns the number written.
int write_all_samples(const SampleDirs& dirs);

}  // namespace samples
