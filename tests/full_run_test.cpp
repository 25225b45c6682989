// A whole run of the bundled sample set: every module succeeds, every table has its output, and
// the converted tables agree with each other wherever one refers to another.
#include <gtest/gtest.h>

#include <set>

#include "base/log.h"
#include "support/fixture.h"

namespace fs = std::filesystem;

namespace {

// Built from a path fixed at compile time, so the tests find the samples from any working
// directory.
const fs::path kExamples = fs::path(TXTREBUILD_SOURCE_DIR) / "examples";

// A converted table: its header and rows of cells.
struct Table {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;

  // Takes the first column with this header. A row too short to reach it gives an empty cell, so
  // the result has one cell for each row. An unknown name fails the test but returns an empty
  // list, and the caller carries on.
  std::vector<std::string> column(std::string_view name) const {
    std::vector<std::string> cells;
    for (size_t i = 0; i < header.size(); ++i) {
      if (header[i] != name) continue;
      for (const auto& row : rows) cells.push_back(i < row.size() ? row[i] : "");
      return cells;
    }
    ADD_FAILURE() << "no column " << name;
    return cells;
  }
};

// The first line becomes the header, whether or not the file really has one; string_keys() and the
// formula listings have to allow for that. "a\tb\r\n1\t\r\n" gives the header {a, b} and one row
// {1, ""}. A line break at the very end adds no row, and an empty line in between gives a row of
// one empty cell.
Table parse(const std::string& text) {
  Table table;
  size_t start = 0;
  bool first = true;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::vector<std::string> cells;
    const std::string_view line(text.data() + start, end - start);
    size_t cell = 0;
    for (;;) {
      const size_t tab = line.find('\t', cell);
      cells.emplace_back(line.substr(cell, tab == std::string_view::npos ? std::string_view::npos : tab - cell));
      if (tab == std::string_view::npos) break;
      cell = tab + 1;
    }
    (first ? table.header : table.rows.emplace_back()) = std::move(cells);
    first = false;
    start = end + 2;
  }
  return table;
}

// Runs the program once for the whole suite, and the tests then inspect its console text and its
// files. They must only read the shared directory, since they can run in any order.
class FullRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new fixture::TempDir();
    // The run works on a copy, so the samples in the source tree can't be altered by it.
    fs::copy(kExamples, dir_->path() / "examples", fs::copy_options::recursive);
    // Taken before the program starts, so that EveryModuleSucceeds can compare the inputs with
    // their state after the run.
    before_ = new std::map<std::string, std::string>(inputs());
    run_ = new fixture::RunResult(fixture::run_program(
        dir_->path(), {"-template", "examples/template", "-bin", "examples/bin", "-output", "out", "-all"}));
  }
  static void TearDownTestSuite() {
    delete run_;
    delete before_;
    delete dir_;
  }
  // Maps each input file's path to its content, so comparing two results shows files that were
  // added, removed or changed. It reads through dir_, which must be set first.
  static std::map<std::string, std::string> inputs() {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir_->path() / "examples")) {
      if (entry.is_regular_file()) {
        files[entry.path().string()] = fixture::read_file(entry.path());
      }
    }
    return files;
  }
  static Table output(const std::string& name) { return parse(fixture::read_file(dir_->path() / "out" / (name + ".txt"))); }
  // Every key of the three string key files.
  static std::set<std::string> string_keys() {
    std::set<std::string> keys;
    for (const char* file : {"string", "patchstring", "expansionstring"}) {
      for (const auto& row : output(file).rows) keys.insert(row.empty() ? "" : row[0]);
      // These files have no header line, so parse() took their first key for one. It is added back
      // here, which needs each file to hold at least one line.
      keys.insert(output(file).header[0]);
    }
    return keys;
  }

  // Static because SetUpTestSuite() has no fixture object, and pointers so that nothing is created
  // before the suite starts.
  static fixture::TempDir* dir_;
  static std::map<std::string, std::string>* before_;
  static fixture::RunResult* run_;
};

fixture::TempDir* FullRun::dir_ = nullptr;
std::map<std::string, std::string>* FullRun::before_ = nullptr;
fixture::RunResult* FullRun::run_ = nullptr;

}  // namespace

TEST_F(FullRun, EveryModuleSucceeds) {
  EXPECT_EQ(run_->exit_status, 0);
  // The macro must expand to a string literal, as it is joined to its neighbours at compile time.
  // On failure only the last 3000 characters of the console are shown.
  EXPECT_NE(run_->console.find("finished" TXT_FULL_STOPS "total 86" TXT_FULL_STOPS "success 86!\r\n"), std::string::npos)
      << run_->console.substr(run_->console.size() > 3000 ? run_->console.size() - 3000 : 0);
  EXPECT_EQ(run_->console.find("[error]"), std::string::npos);
  EXPECT_EQ(inputs(), *before_);
}

TEST_F(FullRun, OneOutputPerTemplateAndTheFormulaListings) {
  // The listings are named here because they have no template; the other expected names are read
  // from the template directory.
  std::set<std::string> expected = {"itemscode.txt", "misscode.txt", "skillscode.txt", "skilldesccode.txt"};
  for (const auto& entry : fs::directory_iterator(dir_->path() / "examples" / "template")) {
    expected.insert(entry.path().filename().string());
  }
  std::set<std::string> written;
  for (const auto& entry : fs::directory_iterator(dir_->path() / "out")) written.insert(entry.path().filename().string());
  EXPECT_EQ(written, expected);
  // Both sets would shrink together if a template went missing from the samples. The fixed count
  // catches that.
  EXPECT_EQ(written.size(), 98U);  // 85 converted tables, 9 copied text tables, 4 formula listings
}

TEST_F(FullRun, ReferencesAgreeAcrossTables) {
  struct Reference {
    const char* table;
    const char* column;
    std::vector<std::pair<const char*, const char*>> providers;  // table and column of the keys
  };
  // Each row names a column whose cells must be keys found in at least one of the provider
  // columns. A rune's item, for instance, may be a weapon, an armor or a misc code.
  const Reference references[] = {
      {"runes", "Rune1", {{"weapons", "code"}, {"armor", "code"}, {"misc", "code"}}},  // item index
      {"weapons", "type", {{"itemtypes", "Code"}}},
      {"properties", "stat1", {{"itemstatcost", "Stat"}}},
      {"itemtypes", "BodyLoc1", {{"bodylocs", "Code"}}},
      {"uniqueitems", "chrtransform", {{"colors", "Code"}}},
      {"missiles", "EType", {{"elemtypes", "Code"}}},
      {"skills", "auraevent1", {{"events", "event"}}},
      {"hireling", "HireDesc", {{"hiredesc", "Code"}}},
      {"weapons", "hit class", {{"hitclass", "Code"}}},
      {"itemtypes", "StaffMods", {{"playerclass", "Code"}}},
      {"itemtypes", "StorePage", {{"storepage", "Code"}}},
      {"skills", "aurastate", {{"states", "state"}}},
      {"states", "onsound", {{"sounds", "Sound"}}},
      {"monstats", "TreasureClass1", {{"TreasureClassEx", "Treasure Class"}}},
      {"superuniques", "TC", {{"TreasureClassEx", "Treasure Class"}}},
      {"monstats2", "ResurrectMode", {{"monmode", "code"}}},
      {"skills", "anim", {{"plrmode", "Code"}}},
      {"monstats", "AI", {{"monai", "AI"}}},
      {"states", "overlay1", {{"overlay", "overlay"}}},
      {"skills", "srvmissile", {{"missiles", "Missile"}}},
      {"monstats", "MonProp", {{"monprop", "Id"}}},
      {"monstats", "MonSound", {{"monsounds", "Id"}}},
      {"monstats", "MonType", {{"montype", "type"}}},
      {"monequip", "monster", {{"monstats", "Id"}}},
      {"levels", "mon1", {{"monstats", "Id"}}},
      {"npc", "npc", {{"monstats", "Id"}}},
      {"superuniques", "Class", {{"monstats", "Id"}}},
      {"skills", "summon", {{"monstats", "Id"}}},
      // Monster presets name a place, a monster or a super unique (whose "su" keys have no column).
      {"monpreset", "Place", {{"monplace", "code"}, {"monstats", "Id"}}},
      {"monstats", "MonStatsEx", {{"monstats2", "Id"}}},
      {"skills", "pettype", {{"pettype", "pet type"}}},
      {"MagicPrefix", "mod1code", {{"properties", "code"}}},
      {"setitems", "set", {{"sets", "index"}}},
      {"skills", "skilldesc", {{"skilldesc", "skilldesc"}}},
      {"charstats", "Skill 1", {{"skills", "skill"}}},
  };
  for (const Reference& reference : references) {
    std::set<std::string> keys;
    for (const auto& [table, column] : reference.providers) {
      for (const std::string& key : output(table).column(column)) keys.insert(key);
    }
    size_t resolved = 0;
    for (const std::string& cell : output(reference.table).column(reference.column)) {
      // Blank cells and the end marker refer to nothing. They are skipped before the count, so
      // they can't make a column look checked.
      if (cell.empty() || cell == "*end*  do not remove") continue;
      if (std::string_view(reference.table) == "monpreset" && cell.starts_with("su")) continue;
      EXPECT_TRUE(keys.count(cell)) << reference.table << "." << reference.column << " holds " << cell;
      ++resolved;
    }
    // Without this a column holding only blanks would pass with no cell compared.
    EXPECT_GT(resolved, 0U) << reference.table << "." << reference.column << " resolves nothing";
  }
}

TEST_F(FullRun, StringKeysAndFormulasAgreeWithTheirFiles) {
  const std::set<std::string> keys = string_keys();
  for (const auto& [table, column] : std::vector<std::pair<const char*, const char*>>{
           {"monstats", "NameStr"}, {"weapons", "namestr"}, {"skilldesc", "str name"}, {"superuniques", "Name"}}) {
    size_t resolved = 0;
    for (const std::string& cell : output(table).column(column)) {
      if (cell.empty()) continue;
      // Looser than the table references: a cell without a string key is allowed, and only one
      // match in each column is required.
      resolved += keys.count(cell);
    }
    EXPECT_GT(resolved, 0U) << table << "." << column;
  }
  // A formula cell is the text its store lists for the formula.
  for (const auto& [table, column, store] : std::vector<std::tuple<const char*, const char*, const char*>>{
           {"skills", "calc1", "skillscode"},
           {"missiles", "CltCalc1", "misscode"},
           {"skilldesc", "desccalca1", "skilldesccode"},
           {"misc", "calc1", "itemscode"}}) {
    // The listing has no header line: "number\ttext" lines, each followed by its code bytes.
    const Table listing = output(store);
    // The listing's first formula landed in the header, as in {"0", "5+-2"}, so its text is taken
    // from there.
    std::set<std::string> texts = {listing.header.size() >= 2 ? listing.header[1] : ""};
    for (const auto& row : listing.rows) {
      // Lines of code bytes begin with a tab and so have an empty first cell. That keeps the bytes
      // from being taken for a formula text.
      if (row.size() >= 2 && !row[0].empty()) texts.insert(row[1]);
    }
    size_t resolved = 0;
    for (const std::string& cell : output(table).column(column)) {
      if (cell.empty()) continue;
      EXPECT_TRUE(texts.count(cell)) << table << "." << column << " holds " << cell;
      ++resolved;
    }
    EXPECT_GT(resolved, 0U) << table << "." << column;
  }
}

// The Windows program (when the tests are given one, see fixture::program_command) and the
// built program turn the same inputs into the same bytes, each with its platform's defaults.
TEST(Platforms, WindowsAndLinuxProgramsWriteTheSameFiles) {
  if (!fixture::testing_windows_program()) GTEST_SKIP() << "no Windows program given (TXTREBUILD_TEST_EXE)";
  std::map<std::string, std::string> outputs[2];
  const std::vector<std::string> programs[2] = {{TXTREBUILD_EXE}, fixture::program_command()};
  for (int p = 0; p < 2; ++p) {
    fixture::TempDir dir;
    fs::copy(kExamples / "template", dir / "template", fs::copy_options::recursive);
    fs::copy(kExamples / "bin", dir / "bin", fs::copy_options::recursive);
    // No arguments are given, so each program must find template and bin in the working directory
    // and write to txt by default.
    const fixture::RunResult run = fixture::run_command(programs[p], dir.path(), {});
    EXPECT_EQ(run.exit_status, 0);
    // Index 0 is the built program and index 1 the given Windows one, so the expected default
    // paths are "./template" and ".\template".
    const std::string sep = p == 0 ? "/" : "\\";
    EXPECT_NE(run.console.find("    template path ." + sep + "template\r\n    bin path ." + sep + "bin\r\n    output path ." +
                               sep + "txt\r\n"),
              std::string::npos)
        << run.console.substr(0, 300);
    for (const auto& entry : fs::directory_iterator(dir / "txt")) {
      outputs[p][entry.path().filename().string()] = fixture::read_file(entry.path());
    }
  }
  // Two empty results would also be equal, so the number of files is checked before the contents
  // are compared.
  EXPECT_EQ(outputs[0].size(), 98U);
  // EXPECT_TRUE keeps a mismatch from printing the contents of all the files.
  EXPECT_TRUE(outputs[0] == outputs[1]) << "the Windows program's output differs";
}
