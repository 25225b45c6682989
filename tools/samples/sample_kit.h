// The bundled sample data set: every table module adds one writer here that makes its
// template(s) and .bin file(s) (invented data, consistent with the other tables' samples).
// txtrebuild-samples runs every writer into a directory with template/ and bin/ below it.
//
// The set can be made larger with a scale factor: every record table is repeated, the formula
// files and string key files grow, and a seed varies the repeated copies (see SampleOptions).
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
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

// The scale at which the set is large: about 100 000 records in all, string key files of
// 10 000, 10 000 and 20 000 lines and formula files of about 5 000 formulas each.
inline constexpr uint32_t kLargeScale = 266;
// What the formula files and the string key files hold at the large scale.
inline constexpr uint32_t kLargeFormulas = 5000;
inline constexpr uint32_t kLargeStringLines = 10000;
inline constexpr uint32_t kLargeExpansionStringLines = 20000;

// How the set is made. At scale 1 the set is the bundled one whatever the seed. At scale N:
// - every record table (a .bin with its template) holds its records N times over, and its
//   template its data rows N times over, each record copy with the row it has at scale 1
//   (rows the template lacks become blank rows); copy 0 is the scale-1 table, copy k >= 1 is
//   rotated by a seed-derived amount; an Expansion row stays where it stands in copy 0;
//   levels.bin and leveldefs.bin are rotated together, as levels joins them record by record;
// - the formula files are repeated whole, up to kLargeFormulas * N / kLargeScale formulas;
// - the string key files grow, by rotated copies of their lines, up to their large size
//   times N / kLargeScale;
// - the text-only tables stay as they are.
// References keep pointing at the scale-1 part of every table, so every lookup still resolves.
struct SampleOptions {
  uint32_t scale = 1;
  uint64_t seed = 1;
};

// The files of one set, by file name ("weapons.txt", "weapons.bin").
struct SampleFiles {
  std::map<std::string, std::string> templates;
  std::map<std::string, std::string> bins;
};

struct SampleDirs {
  std::filesystem::path template_dir;
  std::filesystem::path bin_dir;
  // When set, the writers' files are kept here instead of being written to the directories.
  SampleFiles* files = nullptr;
  void write_template(std::string_view name, std::string_view text) const;
  void write_bin(std::string_view name, std::string_view bytes) const;
};

// A template: the header, then one row per name with the name in the first cell, last_cell (when
// given) in the last cell and every other cell empty.
std::string rows_named(const std::vector<std::string>& header, std::initializer_list<std::string_view> names,
                       std::string_view last_cell = {});

using SampleWriter = void (*)(const SampleDirs& dirs);
bool register_sample(std::string_view name, SampleWriter writer);

#define REGISTER_SAMPLE(name, writer) \
  [[maybe_unused]] static const bool txt_sample_registered_##name = ::samples::register_sample(#name, writer)

// Runs every registered writer into memory (the scale-1 set).
SampleFiles make_samples();

// Makes the set of the given scale and seed out of the scale-1 set.
SampleFiles scale_samples(const SampleFiles& base, const SampleOptions& options);

// Writes every registered sample, at the options' scale, into the directories; returns the
// number of writers run.
int write_all_samples(const SampleDirs& dirs, const SampleOptions& options = {});

}  // namespace samples
