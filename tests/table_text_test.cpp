// The table reading shared by txtrebuild-changes and txtrebuild-merge: tables of three folders
// grouped by name, and the identities of rows and columns.
#include "table_text.h"

#include <gtest/gtest.h>

using table_text::kNone;

namespace {

// The name fills both fields, so a case can be written as names alone.
std::vector<table_text::TableFile> named(const std::vector<std::string>& names) {
  std::vector<table_text::TableFile> files;
  for (const std::string& name : names) files.push_back({name, name});
  return files;
}

// The numbers are positions in the three input lists, with kNone where a folder has no such table.
struct Group {
  std::string name;
  size_t base, mine, theirs;
  bool operator==(const Group&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print groups in a failure
// message.
void PrintTo(const Group& g, std::ostream* out) {
  *out << g.name << " " << static_cast<long long>(g.base) << "/" << static_cast<long long>(g.mine) << "/"
       << static_cast<long long>(g.theirs);
}

// Names equal but for case: exact names pair first, then the others in byte order; a table is
// named as in MINE, else as in THEIRS, else as in BASE. Lists are in byte order.
TEST(TableText, ThreeFoldersGroupByNameIgnoringCase) {
  struct Case {
    std::vector<std::string> base, mine, theirs;
    std::vector<Group> groups;
  };
  // In the second case a.txt pairs exactly across all three folders, which leaves A.txt of BASE to
  // join A.TXT of THEIRS. In the fourth no name matches exactly, so the spellings pair in byte
  // order, first with first. Capitals sort before small letters, hence B.txt ahead of a.txt in the
  // third.
  const std::vector<Case> cases = {
      {{"Weapons.txt"}, {"weapons.txt"}, {"WEAPONS.TXT"}, {{"weapons.txt", 0, 0, 0}}},
      {{"A.txt", "a.txt"}, {"a.txt"}, {"A.TXT", "a.txt"}, {{"A.TXT", 0, kNone, 0}, {"a.txt", 1, 0, 1}}},
      {{"a.txt", "b.txt"},
       {"B.txt"},
       {"c.txt"},
       {{"B.txt", 1, 0, kNone}, {"a.txt", 0, kNone, kNone}, {"c.txt", kNone, kNone, 0}}},
      {{"X.txt", "x.txt"}, {"X.TXT", "x.TXT"}, {}, {{"X.TXT", 0, 0, kNone}, {"x.TXT", 1, 1, kNone}}},
  };
  for (const Case& c : cases) {
    const auto base = named(c.base);
    const auto mine = named(c.mine);
    const auto theirs = named(c.theirs);
    std::vector<Group> groups;
    for (const auto& g : table_text::group_tables(base, mine, theirs)) {
      groups.push_back({std::string(g.name), g.base, g.mine, g.theirs});
    }
    EXPECT_EQ(groups, c.groups);
  }
}

TEST(TableText, ColumnsByTextAndOccurrence) {
  const table_text::Table before = table_text::parse_table("id\tlvl\tlvl\tlvl\r\n");
  const table_text::Table after = table_text::parse_table("lvl\tmana\tid\tlvl\n");
  const table_text::Matching columns = table_text::match_columns(before.header, after.header);
  // The first lvl pairs with the first at 0 and the second with the second at 3; the third has no
  // partner left. The differing line ends of the two headers play no part.
  EXPECT_EQ(columns.second_of_first, (std::vector<size_t>{2, 0, 3, kNone}));
  EXPECT_EQ(columns.first_of_second, (std::vector<size_t>{1, kNone, 0, 2}));
}

TEST(TableText, RowsByNameOnlyWhenEveryVersionHasNames) {
  const table_text::Table named_rows = table_text::parse_table("k\tv\r\na\t1\r\nb\t2\r\n");
  const table_text::Table repeated = table_text::parse_table("k\tv\r\nb\t1\r\nb\t2\r\n");
  const table_text::Table blank = table_text::parse_table("k\tv\r\na\t1\r\n\r\n");
  const table_text::Table empty = table_text::parse_table("");
  // A table without rows does not prevent matching by name, whereas a repeated name or a blank row
  // in one version does so for all of them.
  EXPECT_TRUE(table_text::rows_by_name({&named_rows, &empty}));
  EXPECT_FALSE(table_text::rows_by_name({&named_rows, &repeated}));
  EXPECT_FALSE(table_text::rows_by_name({&empty, &named_rows, &blank}));

  const table_text::Table reversed = table_text::parse_table("k\r\nc\r\nb\r\n");
  // By name, b is at position 1 in both tables, while a and c stay unmatched. By position, further
  // down, the rows pair 0 with 0 and 1 with 1 whatever they hold, and a row's name is its number
  // counted from one.
  table_text::Matching rows = table_text::match_rows(named_rows, reversed, true);
  EXPECT_EQ(rows.second_of_first, (std::vector<size_t>{kNone, 1}));
  EXPECT_EQ(rows.first_of_second, (std::vector<size_t>{kNone, 1}));
  EXPECT_EQ(table_text::row_name(reversed, 1, true), "b");
  rows = table_text::match_rows(named_rows, reversed, false);
  EXPECT_EQ(rows.second_of_first, (std::vector<size_t>{0, 1}));
  EXPECT_EQ(table_text::row_name(reversed, 1, false), "2");
}

}  // namespace
