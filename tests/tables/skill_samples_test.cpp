// The bundled sample templates of the skill tables list every column of their layouts once, and
// the program converts the bundled set.
#include <gtest/gtest.h>

#include <set>

#include "support/fixture.h"
#include "support/in_process.h"
#include "tables/skill_layouts.h"
#include "tables/skill_support.h"

namespace {

// Built from the source directory given at compile time, so the tests do not depend on the working
// directory.
const fixture::fs::path kExamples = fixture::fs::path(TXTREBUILD_SOURCE_DIR) / "examples";

}  // namespace

// Compares names after normalising them, so two spellings that normalise alike count as
// duplicates. The second loop looks for layout columns absent from the template; it does not
// object to extra template columns.
TEST(SkillTablesSamples, TemplatesListEveryColumnOnce) {
  const std::pair<std::string_view, const Layout*> tables[] = {{"states", &states_layout()},
                                                               {"missiles", &missiles_layout()},
                                                               {"skills", &skills_layout()},
                                                               {"skilldesc", &skilldesc_layout()}};
  for (const auto& [name, layout] : tables) {
    const std::string text = fixture::read_file(kExamples / "template" / (std::string(name) + ".txt"));
    const std::vector<std::string> header = skill_tests::row_cells(text, 0);
    std::set<std::string> normalised;
    for (const std::string& cell : header) {
      // insert() reports false for a name already in the set, which is how a repeated column is
      // found.
      EXPECT_TRUE(normalised.insert(normalize_column_name(cell)).second) << name << ": " << cell << " twice";
    }
    for (const ColumnDescriptor& column : layout->descriptors()) {
      EXPECT_EQ(normalised.count(column.name), 1U) << name << ": no column " << column.name;
    }
  }
}

// Converts each skill table in a separate program run, with all runs writing to the same output
// directory.
TEST(SkillTablesSamples, BundledSetConverts) {
  fixture::TempDir out;
  for (const char* module : {"states", "missiles", "skills", "skilldesc"}) {
    const fixture::RunResult result =
        fixture::run_program(out.path(), {"-template", (kExamples / "template").string(), "-bin",
                                          (kExamples / "bin").string(), "-output", (out / "out").string(), "-file",
                                          module});
    EXPECT_FALSE(fixture::contains(result.console, "Unknown Field")) << module;
    const std::string table = fixture::read_file(out / "out" / (std::string(module) + ".txt"));
    // Row 0 is the header, so row 4 is the fourth record. If it were absent, row_cells would
    // return no cells and the sizes would differ.
    EXPECT_EQ(skill_tests::row_cells(table, 4).size(), skill_tests::row_cells(table, 0).size()) << module;  // 4 records
  }
}
