// Large tables are mapped instead of read (tools/tables/mapped_file.h): what is not mapped is
// read as before, the bytes are the file's either way, and a file cut short or rewritten while
// mapped is found out instead of ending the program.
#include "mapped_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/fixture.h"
#include "table_text.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;

std::string lines_of(size_t bytes) {
  std::string text = "name\tv\r\n";
  for (size_t r = 0; text.size() < bytes; ++r) text += "row" + std::to_string(r) + "\t" + std::to_string(r % 7) + "\r\n";
  return text;
}

// Files the mapping leaves to the read path, and the bytes read_bytes gives for each.
TEST(MappedFile, WhatIsNotMappedIsRead) {
  fixture::TempDir dir;
  const std::string large = lines_of(table_text::MappedFile::kLeastBytes + 5000);
  struct Case {
    const char* name;
    std::string bytes;
    bool mapped;
  };
  const Case cases[] = {
      {"empty.txt", "", false},
      {"small.txt", "name\tv\r\na\t1\r\n", false},
      {"just-below.txt", lines_of(table_text::MappedFile::kLeastBytes - 100), false},
      {"large.txt", large, true},
  };
  table_text::FileBytes bytes;  // reused from file to file, as the companions do
  for (const Case& c : cases) {
    fixture::write_file(dir / c.name, c.bytes);
    table_text::MappedFile mapped;
    EXPECT_EQ(mapped.map(dir / c.name), c.mapped) << c.name;
    if (c.mapped) {
      EXPECT_EQ(mapped.view(), c.bytes) << c.name;
    }
    ASSERT_TRUE(table_text::read_bytes(dir / c.name, bytes)) << c.name;
    EXPECT_EQ(bytes.view(), c.bytes) << c.name;
    EXPECT_TRUE(bytes.unchanged()) << c.name;
  }
  // A folder and a missing file are neither mapped nor read.
  table_text::MappedFile mapped;
  EXPECT_FALSE(mapped.map(dir.path(), 0));
  EXPECT_FALSE(mapped.map(dir / "missing.txt", 0));
  EXPECT_FALSE(table_text::read_bytes(dir / "missing.txt", bytes));
}

#if !defined(_WIN32)
// A pipe is not mapped, and trying does not wait for a writer.
TEST(MappedFile, PipeIsNotMapped) {
  fixture::TempDir dir;
  const fs::path pipe = dir / "pipe.txt";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  table_text::MappedFile mapped;
  EXPECT_FALSE(mapped.map(pipe, 0));
  EXPECT_FALSE(mapped.mapped());
}

// A mapped file cut short: the pages past its new end read as zeros instead of raising SIGBUS,
// and the mapping says it is no longer the file's; a later mapping of another file is whole.
TEST(MappedFile, FileCutShortWhileMappedIsFoundOut) {
  fixture::TempDir dir;
  const std::string text = lines_of(200000);
  fixture::write_file(dir / "t.txt", text);
  table_text::MappedFile mapped;
  ASSERT_TRUE(mapped.map(dir / "t.txt", 0));
  EXPECT_TRUE(mapped.unchanged());
  fs::resize_file(dir / "t.txt", 1000);
  const std::string_view view = mapped.view();
  ASSERT_EQ(view.size(), text.size());
  EXPECT_EQ(view[150000], '\0');  // a page past the new end
  EXPECT_EQ(view.back(), '\0');
  EXPECT_FALSE(mapped.unchanged());

  fixture::write_file(dir / "u.txt", text);
  table_text::MappedFile other;
  ASSERT_TRUE(other.map(dir / "u.txt", 0));
  EXPECT_EQ(other.view(), text);
  EXPECT_TRUE(other.unchanged());
  mapped.unmap();
  EXPECT_TRUE(mapped.unchanged());  // nothing mapped: nothing to have changed
}

// A file rewritten in place while mapped (same size, no signal) or made longer is found out by
// its times and size.
TEST(MappedFile, FileRewrittenWhileMappedIsFoundOut) {
  fixture::TempDir dir;
  const std::string text = lines_of(300000);
  for (const bool longer : {false, true}) {
    fixture::write_file(dir / "t.txt", text);
    table_text::MappedFile mapped;
    ASSERT_TRUE(mapped.map(dir / "t.txt", 0));
    std::string changed = text;
    changed[10] = 'X';
    if (longer) changed += "more\t1\r\n";
    fixture::write_file(dir / "t.txt", changed);
    // The times set apart from the mapping's, whatever the file system's clock granularity.
    fs::last_write_time(dir / "t.txt", fs::last_write_time(dir / "t.txt") + std::chrono::seconds(5));
    EXPECT_FALSE(mapped.unchanged()) << (longer ? "longer" : "same size");
  }
}
#endif

// A large table is found in parts on threads: the rows, their names and the pairs found are
// those of the table found whole, also where a part's share ends inside a line, at a blank line
// or at a last line without a line end.
TEST(MappedFile, TablesInPartsAreTheTablesWhole) {
  std::string text = "name\tv\r\n";
  for (size_t r = 0; text.size() < (size_t{5} << 20); ++r) {
    text += r % 997 == 0 ? "\r\n" : r % 1013 == 0 ? "\n" : "row" + std::to_string(r) + "\tv" + std::to_string(r) + "\r\n";
  }
  text += "last\tno line end";
  std::string other = text;
  other.replace(other.find("row5000\t"), 8, "renamed\t");
  const std::string_view texts[2] = {text, other};
  table_text::Table parts[2];
  table_text::parse_tables(texts, parts);
  for (size_t k = 0; k < 2; ++k) {
    const table_text::Table whole = table_text::parse_table(texts[k]);
    ASSERT_EQ(parts[k].rows(), whole.rows());
    EXPECT_EQ(parts[k].header, whole.header);
    for (size_t r = 0; r < whole.rows(); ++r) {
      ASSERT_EQ(parts[k].line(r), whole.line(r)) << r;
      ASSERT_EQ(parts[k].name_hash(r), whole.name_hash(r)) << r;
      ASSERT_EQ(parts[k].ends_in_crlf(r), whole.ends_in_crlf(r)) << r;
    }
    EXPECT_EQ(table_text::has_row_names(parts[k]), table_text::has_row_names(whole));
  }
  // Blank rows: no row names; without them, every row found by name in the other version.
  EXPECT_FALSE(table_text::has_row_names(parts[0]));
  std::string named = "name\tv\r\n";
  for (size_t r = 0; named.size() < (size_t{3} << 20); ++r) named += "n" + std::to_string(r) + "\t1\r\n";
  std::string moved = named;
  moved += "n0\t2\r\n";  // a repeated name
  const std::string_view pair[2] = {named, moved};
  table_text::Table tables[2];
  table_text::parse_tables(pair, tables);
  EXPECT_TRUE(table_text::has_row_names(tables[0]));
  EXPECT_FALSE(table_text::has_row_names(tables[1]));
  std::vector<char> same;
  const table_text::Matching rows = table_text::match_rows(tables[0], tables[0], true, &same);
  for (size_t r = 0; r < tables[0].rows(); ++r) {
    ASSERT_EQ(rows.first_of_second[r], r);
    ASSERT_EQ(same[r], 1);
  }
}

}  // namespace
