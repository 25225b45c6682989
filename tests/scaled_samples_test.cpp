// The sample set at a larger scale: its tables grow by whole copies that keep every reference
// inside the scale-1 part, so a whole run still converts every module.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/log.h"
#include "sample_kit.h"
#include "support/fixture.h"

namespace {

uint32_t head_of(const std::string& bin) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(static_cast<uint8_t>(bin[i])) << (8 * i);
  return value;
}

size_t lines_of(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

// The data rows of a template, without their line ends.
std::vector<std::string> rows_of(const std::string& text) {
  std::vector<std::string> rows;
  for (size_t start = text.find("\r\n") + 2; start < text.size();) {
    const size_t end = text.find("\r\n", start);
    rows.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return rows;
}

// Every record of the scaled table sits with the template row its scale-1 record has (a table
// whose scale-1 records all differ, and whose rows are no Expansion rows).
void expect_rows_follow_records(const samples::SampleFiles& base, const samples::SampleFiles& scaled,
                                const std::string& table) {
  const std::string& base_bin = base.bins.at(table + ".bin");
  const std::string& scaled_bin = scaled.bins.at(table + ".bin");
  const size_t count = head_of(base_bin);
  const size_t size = (base_bin.size() - 4) / count;
  const std::vector<std::string> base_rows = rows_of(base.templates.at(table + ".txt"));
  const std::vector<std::string> scaled_rows = rows_of(scaled.templates.at(table + ".txt"));
  const std::string& base_template = base.templates.at(table + ".txt");
  const std::string header = base_template.substr(0, base_template.find('\r'));
  const std::string blank(static_cast<size_t>(std::count(header.begin(), header.end(), '\t')), '\t');
  ASSERT_GE(scaled_rows.size(), head_of(scaled_bin));
  for (size_t i = 0; i < head_of(scaled_bin); ++i) {
    const std::string record = scaled_bin.substr(4 + i * size, size);
    size_t source = 0;
    while (source < count && base_bin.substr(4 + source * size, size) != record) ++source;
    ASSERT_LT(source, count) << table << " record " << i;
    EXPECT_EQ(scaled_rows[i], source < base_rows.size() ? base_rows[source] : blank) << table << " record " << i;
  }
}

TEST(ScaledSamples, ScaleThreeConvertsEveryModule) {
  fixture::RunTree tree;
  samples::write_all_samples({tree.template_dir, tree.bin_dir}, {3, 5});
  const fixture::RunResult run = fixture::run_tree(tree, {"-all"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_NE(run.console.find("finished" TXT_FULL_STOPS "total 86" TXT_FULL_STOPS "success 86!\r\n"), std::string::npos)
      << run.console.substr(run.console.size() > 2000 ? run.console.size() - 2000 : 0);
  EXPECT_EQ(run.console.find("[error]"), std::string::npos);
  // Copy 0 of a table is its scale-1 table: the first rows of the output agree with scale 1.
  const std::string weapons = tree.output("weapons");
  EXPECT_EQ(lines_of(weapons), 1 + 3 * (lines_of(samples::make_samples().templates.at("weapons.txt")) - 1));
}

TEST(ScaledSamples, RecordsAndRowsRepeatTogether) {
  const samples::SampleFiles base = samples::make_samples();
  const samples::SampleFiles scaled = samples::scale_samples(base, {4, 9});
  // charstats: 7 records, 7 rows and an Expansion row after the fifth; arena: 3 records, 2 rows.
  const std::string& charstats = scaled.templates.at("charstats.txt");
  EXPECT_EQ(head_of(scaled.bins.at("charstats.bin")), 4 * head_of(base.bins.at("charstats.bin")));
  EXPECT_EQ(lines_of(charstats), 1 + 4 * 7 + 1);
  EXPECT_EQ(charstats.find("\r\nExpansion"), base.templates.at("charstats.txt").find("\r\nExpansion"));
  EXPECT_EQ(charstats.find("\r\nExpansion", charstats.find("\r\nExpansion") + 1), std::string::npos);
  EXPECT_EQ(lines_of(scaled.templates.at("arena.txt")), 1 + 4 * 3);
  EXPECT_EQ(scaled.bins.at("arena.bin").size(), 4 + 4 * (base.bins.at("arena.bin").size() - 4));
  // levels.bin and leveldefs.bin grow together; the formula files start with their scale-1 stream.
  EXPECT_EQ(head_of(scaled.bins.at("leveldefs.bin")), head_of(scaled.bins.at("levels.bin")));
  const std::string& formulas = scaled.bins.at("skillscode.bin");
  EXPECT_EQ(formulas.substr(0, base.bins.at("skillscode.bin").size()), base.bins.at("skillscode.bin"));
  EXPECT_EQ(scaled.templates.at("cubemod.txt"), base.templates.at("cubemod.txt"));
  for (const char* table : {"weapons", "arena", "monstats"}) expect_rows_follow_records(base, scaled, table);
}

TEST(ScaledSamples, SeedVariesOnlyTheCopies) {
  const samples::SampleFiles base = samples::make_samples();
  EXPECT_EQ(samples::scale_samples(base, {1, 42}).bins, base.bins);
  const samples::SampleFiles one = samples::scale_samples(base, {3, 1});
  const samples::SampleFiles other = samples::scale_samples(base, {3, 2});
  EXPECT_NE(one.bins, other.bins);
  const std::string& a = one.bins.at("monstats.bin");
  const std::string& b = other.bins.at("monstats.bin");
  const size_t first_copy = base.bins.at("monstats.bin").size();
  EXPECT_EQ(a.substr(0, first_copy), b.substr(0, first_copy));
}

TEST(ScaledSamples, LargeScaleStringAndFormulaSizes) {
  const samples::SampleFiles base = samples::make_samples();
  const samples::SampleFiles large = samples::scale_samples(base, {samples::kLargeScale, 1});
  EXPECT_EQ(lines_of(large.templates.at("string.txt")), 10000U);
  EXPECT_EQ(lines_of(large.templates.at("patchstring.txt")), 10000U);
  EXPECT_EQ(lines_of(large.templates.at("expansionstring.txt")), 20000U);
  uint64_t records = 0;
  for (const auto& [name, bytes] : large.bins) {
    if (name.size() > 8 && name.substr(name.size() - 8) == "code.bin" && name != "compcode.bin") continue;
    records += head_of(bytes);
  }
  EXPECT_GT(records, 90000U);
  EXPECT_LT(records, 110000U);
}

}  // namespace
