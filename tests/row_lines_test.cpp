// The companions compare the lines of paired rows before their cells, and split only the rows whose
// lines differ: tables where that shortcut must find what the cells do (rows moved, repeated first
// cells, headers that do not pair column with column, lines equal but for their line ends, short
// and long rows, blank rows, re-spelled cells), for txtrebuild-changes and txtrebuild-merge.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "changes.h"
#include "merge.h"
#include "table_text.h"

namespace {

using table_text::parse_table;

struct Compared {
  std::string lines;
  changes::Counts counts;
};

// The changes of AFTER against BEFORE, of a table named `name`, by the game's rules (no folder
// has the providing tables) or by bytes.
Compared compare(const char* name, const std::string& before, const std::string& after, bool exact) {
  const table_text::Table first = parse_table(before);
  const table_text::Table second = parse_table(after);
  const compiled::TableRules rules(name);
  compiled::FolderLists lists([](std::string_view) { return std::optional<std::string>(); });
  compiled::Comparer comparer;
  const changes::CellRules cells = {&rules, &lists, &lists, &comparer};
  Compared compared;
  compared.counts = changes::compare_tables(name, first, second, compared.lines, nullptr, exact ? nullptr : &cells);
  return compared;
}

TEST(RowLines, ChangesFindWhatTheCellsDo) {
  struct Case {
    const char* what;
    const char* table;
    std::string before;
    std::string after;
    std::string lines;
    size_t respelled;
  };
  const std::vector<Case> cases = {
      {"rows moved, CRLF against LF without the last line end", "t.txt",
       "name\tcost\r\naxe\t1\r\nbow\t2\r\nclub\t3\r\n", "name\tcost\nclub\t3\nbow\t5\naxe\t1", "t.txt\tbow\tcost\t2\t5\r\n",
       0},
      {"a repeated first cell: rows by position, equal lines in place, moved ones changed", "t.txt",
       "name\tv\r\ndup\t1\r\ndup\t2\r\nx\t3\r\n", "name\tv\r\ndup\t1\r\nx\t3\r\ndup\t2\r\n",
       "t.txt\t2\tname\tdup\tx\r\nt.txt\t2\tv\t2\t3\r\nt.txt\t3\tname\tx\tdup\r\nt.txt\t3\tv\t3\t2\r\n", 0},
      {"equal lines under columns that changed places", "t.txt", "name\ta\tb\r\nr\t1\t2\r\n",
       "name\tb\ta\r\nr\t1\t2\r\n", "t.txt\tr\tb\t2\t1\r\nt.txt\tr\ta\t1\t2\r\n", 0},
      {"equal lines, a column added over a cell past BEFORE's header", "t.txt", "name\ta\r\nr\t1\t9\r\ns\t2\r\n",
       "name\ta\tc\r\nr\t1\t9\r\ns\t2\r\n", "t.txt\tr\tc\t\t9\r\n", 0},
      {"cells past the header differ: no change", "t.txt", "name\ta\r\nr\t1\t5\r\n", "name\ta\r\nr\t1\t6\r\n", "", 0},
      {"a blank row: rows by position", "t.txt", "name\tv\r\n\r\na\t1\r\n", "name\tv\r\n\r\na\t2\r\n",
       "t.txt\t2\tv\t1\t2\r\n", 0},
      {"a row that differs by a re-spelled number only", "weapons.txt", "name\tcost\r\naxe\t10\r\nbow\t5\r\n",
       "name\tcost\r\naxe\t+10\r\nbow\t5\r\n", "", 1},
  };
  for (const Case& c : cases) {
    const Compared compared = compare(c.table, c.before, c.after, false);
    EXPECT_EQ(compared.lines, c.lines) << c.what;
    EXPECT_EQ(compared.counts.respelled, c.respelled) << c.what;
    // By bytes, a re-spelled cell is a change like any other.
    const Compared exact = compare(c.table, c.before, c.after, true);
    EXPECT_EQ(exact.counts.cells, compared.counts.cells + c.respelled) << c.what;
    EXPECT_EQ(exact.counts.respelled, 0U) << c.what;
  }
  EXPECT_EQ(compare("weapons.txt", "name\tcost\r\naxe\t10\r\n", "name\tcost\r\naxe\t+10\r\n", true).lines,
            "weapons.txt\taxe\tcost\t10\t+10\r\n");
}

// Under equal headers, two rows that both have the header's cells are looked at only from the cell
// where their lines first differ to the cell where they last do: the cells before and after are
// equal, wherever the bytes both lines share start or end within a cell.
TEST(RowLines, ChangesLookOnlyWhereTwoLinesDiffer) {
  struct Case {
    const char* what;
    std::string before;
    std::string after;
    std::string lines;
  };
  const std::string header = "name\ta\tb\tc\r\n";
  const std::vector<Case> cases = {
      {"the first cell after the name", "r\t1\t2\t3", "r\t9\t2\t3", "t.txt\tr\ta\t1\t9\r\n"},
      {"the last cell", "r\t1\t2\t3", "r\t1\t2\t4", "t.txt\tr\tc\t3\t4\r\n"},
      {"two cells whose bytes run on across a tab", "r\t12\t3\tx", "r\t1\t23\tx",
       "t.txt\tr\ta\t12\t1\r\nt.txt\tr\tb\t3\t23\r\n"},
      {"a cell emptied beside one filled", "r\t1\t\t3", "r\t\t1\t3",
       "t.txt\tr\ta\t1\t\r\nt.txt\tr\tb\t\t1\r\n"},
      {"a shared start that runs into the changed cells", "r\t11\t1\t1", "r\t1\t11\t1",
       "t.txt\tr\ta\t11\t1\r\nt.txt\tr\tb\t1\t11\r\n"},
      {"a shared end that runs into the changed cells", "r\t1\t11\t1", "r\t11\t1\t1",
       "t.txt\tr\ta\t1\t11\r\nt.txt\tr\tb\t11\t1\r\n"},
      {"a cell grown by what it already holds", "r\tab\tab\tc", "r\tab\tabab\tc", "t.txt\tr\tb\tab\tabab\r\n"},
      {"cells apart, the ones between equal", "r\t1\t2\t3", "r\t4\t2\t5",
       "t.txt\tr\ta\t1\t4\r\nt.txt\tr\tc\t3\t5\r\n"},
      {"every cell but the name", "r\t1\t2\t3", "r\t\t\t", "t.txt\tr\ta\t1\t\r\nt.txt\tr\tb\t2\t\r\nt.txt\tr\tc\t3\t\r\n"},
      {"a short row against a full one", "r\t1\t2", "r\t1\t2\t3", "t.txt\tr\tc\t\t3\r\n"},
      {"a row past the header against a full one", "r\t1\t2\t3\t4", "r\t1\t2\t5", "t.txt\tr\tc\t3\t5\r\n"},
      {"rows past the header that differ past it only", "r\t1\t2\t3\t4", "r\t1\t2\t3\t5", ""},
  };
  for (const Case& c : cases) {
    for (const bool exact : {false, true}) {
      const Compared compared = compare("t.txt", header + c.before + "\r\n", header + c.after + "\r\n", exact);
      EXPECT_EQ(compared.lines, c.lines) << c.what << " " << exact;
    }
  }
  // Rows by position (a repeated name): the name is a cell like the others.
  EXPECT_EQ(compare("t.txt", "name\tv\r\ndup\t1\r\ndup\t2\r\n", "name\tv\r\ndup\t1\r\nx\t2\r\n", true).lines,
            "t.txt\t2\tname\tdup\tx\r\n");
  // A repeated header text: the columns of the same place.
  EXPECT_EQ(compare("t.txt", "id\tlvl\tlvl\r\nr\t1\t2\r\n", "id\tlvl\tlvl\r\nr\t1\t3\r\n", true).lines,
            "t.txt\tr\tlvl\t2\t3\r\n");
}

TEST(RowLines, MergesWriteWhatTheCellsDo) {
  struct Case {
    const char* what;
    const char* table;
    std::string base;
    std::string mine;
    std::string theirs;
    std::string merged;
    size_t conflicts;
    size_t respelled;
  };
  const std::vector<Case> cases = {
      {"lines equal in all three but for their line ends: a short row, a long row, a lone CR", "t.txt",
       "name\ta\tb\nr\t1\ns\t1\t2\t3\nq\tx\ry\tz\n", "name\ta\tb\r\nr\t1\r\ns\t1\t2\t3\r\nq\tx\ry\tz",
       "name\ta\tb\r\nr\t1\r\ns\t1\t2\t3\r\nq\tx\ry\tz\r\n", "name\ta\tb\r\nr\t1\t\r\ns\t1\t2\r\nq\tx\ry\tz\r\n", 0,
       0},
      {"rows THEIRS moved and changed, a row MINE changed", "t.txt", "name\tv\r\na\t1\r\nb\t2\r\nc\t3\r\n",
       "name\tv\r\na\t1\r\nb\t20\r\nc\t3\r\n", "name\tv\r\nc\t30\r\na\t1\r\nb\t2\r\n",
       "name\tv\r\na\t1\r\nb\t20\r\nc\t30\r\n", 0, 0},
      {"equal lines under columns MINE swapped", "t.txt", "name\ta\tb\r\nr\t1\t2\r\n", "name\tb\ta\r\nr\t1\t2\r\n",
       "name\ta\tb\r\nr\t1\t3\r\n", "name\tb\ta\r\nr\t1\t2\r\n", 1, 0},
      {"equal lines, a column THEIRS added", "t.txt", "name\ta\r\nr\t1\r\n", "name\ta\r\nr\t1\r\n",
       "name\ta\tc\r\nr\t1\r\n", "name\ta\tc\r\nr\t1\t\r\n", 0, 0},
      {"repeated first cells: rows by position", "t.txt", "name\tv\r\nd\t1\r\nd\t2\r\n", "name\tv\r\nd\t1\r\nd\t2\r\n",
       "name\tv\r\nd\t1\r\nd\t5\r\n", "name\tv\r\nd\t1\r\nd\t5\r\n", 0, 0},
      {"MINE re-spelled a number THEIRS changed", "weapons.txt", "name\tcost\r\naxe\t10\r\nbow\t5\r\n",
       "name\tcost\r\naxe\t+10\r\nbow\t5\r\n", "name\tcost\r\naxe\t12\r\nbow\t5\r\n", "name\tcost\r\naxe\t12\r\nbow\t5\r\n",
       0, 1},
  };
  for (const Case& c : cases) {
    const table_text::Table base = parse_table(c.base);
    const table_text::Table mine = parse_table(c.mine);
    const table_text::Table theirs = parse_table(c.theirs);
    const compiled::TableRules rules(c.table);
    compiled::FolderLists lists([](std::string_view) { return std::optional<std::string>(); });
    compiled::Comparer comparer;
    const merge::CellRules cells = {&rules, &lists, &lists, &lists, &comparer};
    // Whole, and handed on in pieces as it is made.
    for (const bool spilled : {false, true}) {
      std::string merged;
      std::string conflicts;
      std::string pieces;
      merge::Counts counts;
      std::string error;
      const merge::Spill spill = [&](std::string_view bytes) { pieces.append(bytes); };
      ASSERT_TRUE(merge::merge_tables(c.table, base, mine, theirs, nullptr, nullptr, merged, conflicts, counts, error,
                                      &cells, spilled ? &spill : nullptr))
          << c.what;
      EXPECT_EQ(pieces + merged, c.merged) << c.what;
      EXPECT_EQ(counts.conflicts, c.conflicts) << c.what;
      EXPECT_EQ(counts.respelled, c.respelled) << c.what;
    }
  }
}

// Lines split into the cells under the header (tabs are found eight bytes at a time), against a
// plain split, for lines of every length up to a few words with tabs anywhere.
TEST(RowLines, LinesSplitIntoTheHeadersCells) {
  for (size_t columns = 1; columns <= 4; ++columns) {
    std::string text;
    for (size_t c = 0; c < columns; ++c) text += c == 0 ? "h0" : "\th" + std::to_string(c);
    text += "\r\n";
    std::vector<std::string> lines;
    for (size_t length = 0; length <= 24; ++length) {
      for (size_t seed = 0; seed < 6; ++seed) {
        std::string line;
        for (size_t i = 0; i < length; ++i) line += (i * 7 + seed * 3) % (seed + 2) == 0 ? '\t' : 'a' + i % 26;
        lines.push_back(line);
        text += line + "\r\n";
      }
    }
    const table_text::Table table = parse_table(text);
    ASSERT_EQ(table.rows(), lines.size());
    std::vector<std::string_view> cells;
    for (size_t r = 0; r < lines.size(); ++r) {
      std::vector<std::string_view> expected;
      size_t start = 0;
      const std::string_view line = lines[r];
      while (expected.size() < columns) {
        const size_t tab = line.find('\t', start);
        expected.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
      }
      table.split_row(r, cells);
      EXPECT_EQ(cells, expected) << "line " << r << " of " << columns << " columns";
      EXPECT_EQ(table.line_is_written_row(r),
                static_cast<size_t>(std::count(line.begin(), line.end(), '\t')) + 1 == columns)
          << "line " << r << " of " << columns << " columns";
    }
  }
}

// A merged table larger than a piece is handed on in pieces that make it up.
TEST(RowLines, LargeMergedTablesAreHandedOnInPieces) {
  std::string text = "name\tv\r\n";
  for (int r = 0; text.size() < 3 * merge::kSpillBytes; ++r) text += "row" + std::to_string(r) + "\t1\r\n";
  const table_text::Table table = parse_table(text);
  std::string merged;
  std::string conflicts;
  std::string pieces;
  size_t handed = 0;
  merge::Counts counts;
  std::string error;
  const merge::Spill spill = [&](std::string_view bytes) {
    ++handed;
    pieces.append(bytes);
  };
  ASSERT_TRUE(merge::merge_tables("t.txt", table, table, table, nullptr, nullptr, merged, conflicts, counts, error,
                                  nullptr, &spill));
  EXPECT_GE(handed, 2U);
  EXPECT_LT(merged.size(), merge::kSpillBytes + 64);
  EXPECT_EQ(pieces + merged, text);
}

}  // namespace
