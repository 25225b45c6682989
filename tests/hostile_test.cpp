// Hostile input: files and arguments from anywhere must give a clear message and an exit status,
// never a crash, a hang, a write outside the output directory, or a changed input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "sample_kit.h"
#include "support/fixture.h"

using fixture::Bin;
using fixture::RunTree;
using fixture::table;
namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// One hostile input and what the run must do with it. The loop in the test below builds a new tree
// for each entry, lets prepare fill it, runs the program once and checks status, console text and,
// where named, one converted table.
struct Case {
  const char* what;
  std::function<void(const RunTree&)> prepare;
  std::vector<std::string> args;  // after -template/-bin/-output; "-file gamble" when empty
  // Bad data that is only reported still ends in 0, as with the impossible record count or the
  // unknown columns. The entries that expect 1 are those where the table cannot be read or
  // written, or where the argument names no module.
  int exit_status;
  // Searched for as a substring, so text before and after it is free. A message that ends in
  // "\r\n" also pins the end of its line.
  std::string message;  // in the console
  std::pair<std::string, std::string> output = {};  // a converted table and its whole text, when named
};

// Each row is two empty cells, three bytes, which makes sizes easy to reckon: gamble_rows(1) is
// the 11-byte header plus "\t\r\n", 14 bytes in all.
std::string gamble_rows(size_t rows) {
  std::string text = "name\tcode\r\n";
  for (size_t i = 0; i < rows; ++i) text += "\t\r\n";
  return text;
}

// A single record is enough for both the one-row and the 50 MB template: the run is expected to
// succeed although the rows far outnumber it.
void standard_bin(const RunTree& tree) { tree.add_bin("gamble", Bin(12).record().text(0, "rin").bytes()); }

// The whole sample set, with this file as itemscode.bin (the formulas misc loads).
void samples_with_item_formulas(const RunTree& tree, const std::string& formulas) {
  // The samples go first, so that the given formulas take the place of the sample itemscode.bin
  // and are not overwritten by it.
  samples::write_all_samples({tree.template_dir, tree.bin_dir});
  tree.add_bin("itemscode", formulas);
}

// The three string key files, with this text as string.txt.
void string_files(const RunTree& tree, const std::string& strings) {
  // The other two files have one line each, so their counts in the console stay at 1 and only the
  // count of string depends on the case.
  tree.add_template("string", strings);
  tree.add_template("patchstring", "patch\r\n");
  tree.add_template("expansionstring", "expansion\r\n");
}

// Every file of the tree outside the template and bin directories and the output directory.
std::map<std::string, std::string> other_files(const RunTree& tree) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(tree.root.path())) {
    const fs::path& path = entry.path();
    const std::string text = path.string();
    // rfind with position 0 matches at the start of the path only, so this is a prefix test.
    // output.txt is left out because the run itself writes it, and it would differ after any run.
    if (text.rfind(tree.template_dir.string(), 0) == 0 || text.rfind(tree.bin_dir.string(), 0) == 0 ||
        text.rfind(tree.output_dir.string(), 0) == 0 || path.filename() == "output.txt") {
      continue;
    }
    // Keyed by full path with the whole content, so comparing two of these maps shows a new file,
    // a lost one and a changed one alike.
    if (entry.is_regular_file()) files[text] = fixture::read_file(path);
  }
  return files;
}

}  // namespace

TEST(HostileInput, ClearMessagesAndNothingLost) {
  const Case cases[] = {
      {"head claims 0xFFFFFFFF records in a 10-byte file",
       [](const RunTree& t) {
         t.add_template("gamble", gamble_rows(1));
         // The literal is split because a hex escape takes in all hex digits that follow, and
         // "abcdef" would become part of the last one. The length gives 4 + 6 = 10 bytes.
         t.add_bin("gamble", std::string("\xFF\xFF\xFF\xFF" "abcdef", 10));
       },
       {}, 0, "read bin file line 0 fail\r\n"},
      {"50 MB template",
       [](const RunTree& t) {
         // 52428800 / 3 gives 17476266 rows, or 52428798 bytes, and the header adds 11.
         t.add_template("gamble", gamble_rows(50 * 1024 * 1024 / 3));
         standard_bin(t);
       },
       {}, 0, "success 1!\r\n"},
      {"header of 10 000 columns",
       [](const RunTree& t) {
         std::string header = "name\tcode";
         // Columns run from c0 to c9999. The expected message names the last one, so the run must
         // have got through the whole header.
         for (int i = 0; i < 10000; ++i) header += "\tc" + std::to_string(i);
         t.add_template("gamble", header + "\r\n");
         standard_bin(t);
       },
       {}, 0, "Unknown Field: c9999\r\n"},
      {"cell of 1 MB",
       [](const RunTree& t) {
         t.add_template("gamble", table({{"name", "code", "note"}, {"", "", std::string(1 << 20, 'n')}}));
         standard_bin(t);
       },
       {}, 0, "success 1!\r\n"},
      {"template with NUL bytes",
       [](const RunTree& t) {
         // The explicit length keeps the NUL bytes, as a plain literal would end at the first one:
         // 12 bytes of header and 5 of row make 17.
         t.add_template("gamble", std::string("name\tco\0de\r\n\0\t\0\r\n", 17));
         standard_bin(t);
       },
       {}, 0, "Unknown Field: co"},
      {"output directory is a regular file",
       [](const RunTree& t) {
         t.add_template("gamble", gamble_rows(1));
         standard_bin(t);
         fixture::write_file(t.output_dir, "mine");
       },
       {}, 1, "create txt file fail\r\n"},
      {"output directory equals the template directory",
       [](const RunTree& t) {
         t.add_template("gamble", gamble_rows(1));
         standard_bin(t);
       },
       {"-output", "TEMPLATE", "-file", "gamble"}, 1, "is an input of this table"},
      {"output file is a symbolic link to the template",
       [](const RunTree& t) {
         t.add_template("gamble", gamble_rows(1));
         standard_bin(t);
         // The folder must exist before the link can be made in it. Writing through that link
         // would overwrite the template, which the comparison of inputs after the run would show.
         fs::create_directory(t.output_dir);
         fs::create_symlink(t.template_dir / "gamble.txt", t.output_dir / "gamble.txt");
       },
       {}, 1, "is an input of this table"},
      {"formula operands underflow the stack",
       [](const RunTree& t) { samples_with_item_formulas(t, std::string("\x07\x01\x10\x00", 4)); },
       {"-file", "misc"}, 1,
       "too few operands for operator + (2 needed, 1 on the stack)\r\n"},
      {"formula of 100 000 nested negations",
       [](const RunTree& t) {
         // The closing '\0' is added as a char, since adding it as a string literal would add
         // nothing.
         samples_with_item_formulas(t, std::string("\x07\x01", 2) + std::string(100000, '\x15') + '\0');
       },
       {"-file", "misc"}, 0, "parsing itemscode.bin success with 1 lines!\r\n"},
      {"string file with a 1 MB line",
       [](const RunTree& t) { string_files(t, std::string(1 << 20, 'k') + "\tlong\r\nnext\r\n"); },
       {"-file", "string"}, 0, "2 string\r\n1 patchstring\r\n1 expansionstring\r\n"},
      {"string file without a line end",
       [](const RunTree& t) { string_files(t, "first\tline\r\nlast\tline"); },
       {"-file", "string"}, 0, "2 string\r\n1 patchstring\r\n1 expansionstring\r\n"},
      {"NUL bytes in keys of the three string key files",
       [](const RunTree& t) {
         // The s suffix keeps the text after the NUL, which a conversion from a plain literal
         // would drop.
         t.add_template("string", "first\tone\r\nke\0y\ttwo\r\n"s);
         t.add_template("patchstring", "pa\0tch\ttext\r\n"s);
         t.add_template("expansionstring", "ex\0pansion\r\n"s);
         t.add_template("montype", table({{"type", "strsing", "strplur"}}));
         // The numbers pick keys across the three files: 1 gives "ke", the second key of string,
         // 10000 gives "pa" from patchstring and 20000 gives "ex" from expansionstring. The second
         // record leaves offset 10 unset, and its cell is expected to be key 0, "first". Keys are
         // expected to end at their NUL.
         t.add_bin("montype", Bin(12).record().u16(8, 1).u16(10, 10000).record().u16(8, 20000).bytes());
       },
       {"-file", "montype"}, 0, "2 string\r\n1 patchstring\r\n1 expansionstring\r\n",
       {"montype", table({{"type", "strsing", "strplur"}, {"mt0", "ke", "pa"}, {"mt1", "ex", "first"}})}},
      {"a folder where the item formula file should be",
       [](const RunTree& t) {
         samples::write_all_samples({t.template_dir, t.bin_dir});
         fs::remove(t.bin_dir / "itemscode.bin");
         fs::create_directory(t.bin_dir / "itemscode.bin");
       },
       {"-file", "misc"}, 1, "itemscode.bin: failed to read bin\r\n"},
      {"-file with path characters",
       [](const RunTree& t) {
         t.add_template("gamble", gamble_rows(1));
         standard_bin(t);
       },
       {"-file", "../x"}, 1, "    all module\r\n"},
  };
  for (const Case& test : cases) {
    RunTree tree;
    test.prepare(tree);
    // Both snapshots are taken after prepare and before the run, so that they hold the case's own
    // files and any later difference comes from the program.
    const auto inputs = tree.inputs();
    const auto others = other_files(tree);
    std::vector<std::string> args = {"-template", tree.template_dir.string(), "-bin", tree.bin_dir.string()};
    std::vector<std::string> extra = test.args.empty() ? std::vector<std::string>{"-file", "gamble"} : test.args;
    // The real path is known only once the tree exists, so "TEMPLATE" in the case is replaced
    // here. Such a case must have -output as its first argument and a value after it; the usual
    // -output is then not added.
    if (extra[0] == "-output") {
      extra[1] = tree.template_dir.string();
    } else {
      args.insert(args.end(), {"-output", tree.output_dir.string()});
    }
    args.insert(args.end(), extra.begin(), extra.end());
    const fixture::RunResult run = fixture::run_program(tree.root.path(), args);
    EXPECT_EQ(run.exit_status, test.exit_status) << test.what;
    // The console is cut to 2000 characters in the failure text, as the 10 000 column case alone
    // prints far more.
    EXPECT_NE(run.console.find(test.message), std::string::npos) << test.what << "\n" << run.console.substr(0, 2000);
    if (!test.output.first.empty()) {
      EXPECT_EQ(tree.output(test.output.first), test.output.second) << test.what;
    }
    EXPECT_EQ(tree.inputs(), inputs) << test.what;
    EXPECT_EQ(other_files(tree), others) << test.what;
  }
}

TEST(HostileInput, OutputDirectoryWithoutWritePermission) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  RunTree tree;
  tree.add_template("gamble", gamble_rows(1));
  standard_bin(tree);
  fs::create_directory(tree.output_dir);
  // Read and execute let the folder be listed and entered, but no file can be created in it.
  fs::permissions(tree.output_dir, fs::perms::owner_read | fs::perms::owner_exec);
  const fixture::RunResult run = fixture::run_tree(tree, {"-file", "gamble"});
  // Restored before the checks, so the folder is writable again whatever they find.
  fs::permissions(tree.output_dir, fs::perms::owner_all);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(run.console.find("create txt file fail\r\n"), std::string::npos);
}
