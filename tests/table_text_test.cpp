// The table reading shared by txtrebuild-changes and txtrebuild-merge: tables of three folders
// grouped by name, and the identities of rows and columns.
#include "table_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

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

// A table of about `bytes` bytes: named rows, with a blank row, a repeated name, "\n" line ends
// or a last line without a line end where asked.
std::string table_of(size_t bytes, bool blank, bool repeated, bool lf, bool unended) {
  std::string text = "name\tv\tw\r\n";
  for (size_t r = 0; text.size() < bytes; ++r) {
    text += "row" + std::to_string(r) + "\t" + std::to_string(r % 7) + "\tx";
    text += lf && r % 3 == 0 ? "\n" : "\r\n";
  }
  if (blank) text.insert(text.size() / 2 + text.substr(text.size() / 2).find('\n') + 1, "\r\n");
  if (repeated) text += "row1\t9\tx\r\n";
  if (unended) text += "last\t1";
  return text;
}

// Tables parsed together, small ones on the calling thread and large ones in parts on threads,
// are the tables parsed one by one: rows, names, whether rows go by name, and the rows matched
// with the other tables (by name and by position, with whether their lines are the same).
TEST(TableText, TablesParsedTogetherAreTheTablesParsedAlone) {
  const size_t mb = table_text::kThreadBytes;
  struct Case {
    const char* what;
    std::vector<std::string> texts;
  };
  const std::vector<Case> cases = {
      {"small ones", {table_of(300, false, false, false, false), table_of(5000, false, false, true, true),
                      table_of(2000, false, true, false, false)}},
      {"one just below a thread's worth", {table_of(mb - 4096, false, false, false, true), table_of(100, false, false, false, false)}},
      {"one just over", {table_of(mb + 10, false, false, false, false), table_of(mb / 2, false, false, true, false)}},
      {"one in parts, one empty", {table_of(3 * mb + 77, false, false, true, true), "", table_of(4000, true, false, false, false)}},
      {"repeated and blank names by a large one", {table_of(2 * mb, true, false, false, false), table_of(mb / 4, false, true, false, false),
                                                   table_of(2 * mb, false, false, false, true)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string_view> views(c.texts.begin(), c.texts.end());
    std::vector<table_text::Table> together(views.size());
    table_text::parse_tables(views, together);
    std::vector<table_text::Table> alone;
    for (const std::string_view text : views) alone.push_back(table_text::parse_table(text));
    for (size_t k = 0; k < views.size(); ++k) {
      ASSERT_EQ(together[k].rows(), alone[k].rows()) << k;
      EXPECT_EQ(together[k].header, alone[k].header) << k;
      EXPECT_EQ(together[k].text_bytes(), views[k].size()) << k;
      for (size_t r = 0; r < alone[k].rows(); ++r) {
        ASSERT_EQ(together[k].line(r), alone[k].line(r)) << k << " " << r;
        ASSERT_EQ(together[k].name_hash(r), alone[k].name_hash(r)) << k << " " << r;
        ASSERT_EQ(together[k].ends_in_crlf(r), alone[k].ends_in_crlf(r)) << k << " " << r;
      }
      EXPECT_EQ(table_text::has_row_names(together[k]), table_text::has_row_names(alone[k])) << k;
    }
    for (size_t a = 0; a < views.size(); ++a) {
      for (size_t b = 0; b < views.size(); ++b) {
        for (const bool by_name : {true, false}) {
          std::vector<char> same_together;
          std::vector<char> same_alone;
          const table_text::Matching found = table_text::match_rows(together[a], together[b], by_name, &same_together);
          const table_text::Matching expected = table_text::match_rows(alone[a], alone[b], by_name, &same_alone);
          ASSERT_EQ(found.first_of_second, expected.first_of_second) << a << " " << b << " " << by_name;
          ASSERT_EQ(found.second_of_first, expected.second_of_first) << a << " " << b << " " << by_name;
          ASSERT_EQ(same_together, same_alone) << a << " " << b << " " << by_name;
        }
      }
    }
  }
}

// Rows matched with the names of the second version found unique from the matching itself (its
// index never made) are the rows match_rows finds by the rule: by name when every version has row
// names, else by position; a name that repeats pairs by position, whichever version repeats it
// and whether or not the other version has it.
TEST(TableText, NamedRowsWithoutTheSecondIndexAreMatchRowsRows) {
  struct Case {
    const char* what;
    std::string first;
    std::string second;
    bool others_named;  // the other versions looked at together have row names
    bool by_name;
  };
  const size_t mb = table_text::kThreadBytes;
  const std::string large = table_of(2 * mb, false, false, false, false);
  std::string moved = large;
  moved.insert(moved.find("row5\t"), "row999999\t1\tx\r\n");
  const std::vector<Case> cases = {
      {"the same names in place", "k\tv\r\na\t1\r\nb\t2\r\n", "k\tv\r\na\t1\r\nb\t3\r\n", true, true},
      {"rows moved, added and removed", "k\tv\r\na\t1\r\nb\t2\r\nc\t3\r\n", "k\tv\r\nc\t3\r\nd\t1\r\na\t2\r\n", true,
       true},
      {"a name in place that begins another's", "k\tv\r\nab\t1\r\na\t2\r\n", "k\tv\r\na\t1\r\nab\t2\r\n", true, true},
      {"a name of the first repeated in the second", "k\tv\r\na\t1\r\nb\t2\r\n", "k\tv\r\na\t1\r\nb\t2\r\na\t3\r\n",
       true, false},
      {"a repeated name the first lacks", "k\tv\r\na\t1\r\n", "k\tv\r\nz\t1\r\na\t2\r\nz\t3\r\n", true, false},
      {"a repeated name in the first", "k\tv\r\na\t1\r\na\t2\r\n", "k\tv\r\na\t1\r\nb\t2\r\n", true, false},
      {"an empty name in the second", "k\tv\r\na\t1\r\n", "k\tv\r\na\t1\r\n\t2\r\n", true, false},
      {"a blank row in the second", "k\tv\r\na\t1\r\n", "k\tv\r\na\t1\r\n\r\n", true, false},
      {"another version without row names", "k\tv\r\na\t1\r\n", "k\tv\r\nb\t1\r\n", false, false},
      {"an empty second", "k\tv\r\na\t1\r\n", "", true, true},
      {"large, rows in place", large, large, true, true},
      {"large, a row put in", large, moved, true, true},
      {"large, a name repeated at the end", large, table_of(2 * mb, false, true, false, false), true, false},
      {"large, a repeated name the first lacks", large, moved + "row999999\t2\tx\r\n", true, false},
      {"large, a blank row", large, table_of(2 * mb, true, false, true, false), true, false},
      {"large against small", large, "name\tv\tw\r\nrow7\t1\tx\r\nrow3\t0\tx\r\n", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string_view texts[2] = {c.first, c.second};
    table_text::Table parsed[2];
    table_text::parse_tables(texts, parsed, 1);
    bool by_name = c.others_named;
    std::vector<char> same;
    const table_text::Matching found = table_text::match_named_rows(parsed[0], parsed[1], by_name, &same);
    const table_text::Table first = table_text::parse_table(c.first);
    const table_text::Table second = table_text::parse_table(c.second);
    const bool expected_by_name = c.others_named && table_text::rows_by_name({&first, &second});
    EXPECT_EQ(by_name, expected_by_name);
    EXPECT_EQ(by_name, c.by_name);
    std::vector<char> expected_same;
    const table_text::Matching expected = table_text::match_rows(first, second, expected_by_name, &expected_same);
    EXPECT_EQ(found.first_of_second, expected.first_of_second);
    EXPECT_EQ(found.second_of_first, expected.second_of_first);
    EXPECT_EQ(same, expected_same);
    EXPECT_EQ(table_text::has_row_names(parsed[1]), table_text::has_row_names(second));
  }
  // Asked by name though FIRST repeats a name, match_rows finds its first row of that name, not the
  // row of the same place.
  const table_text::Table repeated = table_text::parse_table("k\tv\r\na\t1\r\nb\t2\r\na\t3\r\n");
  const table_text::Table later = table_text::parse_table("k\tv\r\nc\t1\r\nb\t2\r\na\t3\r\n");
  std::vector<char> same;
  const table_text::Matching rows = table_text::match_rows(repeated, later, true, &same);
  EXPECT_EQ(rows.first_of_second, (std::vector<size_t>{kNone, 1, 0}));
  EXPECT_EQ(same, (std::vector<char>{0, 1, 0}));
}

}  // namespace
