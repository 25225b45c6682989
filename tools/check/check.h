// txtrebuild-check: the text tables of a folder checked against what the table modules declare
// (lookups/declaration.h): every cell that no rebuild could have written is a finding.
//
// A table the modules know is found under its name in any case, read as the rebuild reads a
// template ("\r\n", "\n" or mixed line ends, a byte-order mark, a last line without its end), and
// checked column by column: a code column against the codes of the table that provides its list,
// a string key column against the string key files, a number column against its field's width, a
// text column against its field's size, a formula column against the grammar of its formula
// store, the header against the layout. docs/check.md has the rules.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace check {

namespace fs = std::filesystem;

// The first line of a findings file.
inline constexpr std::string_view kFindingsHeader = "table\tline\trow\tcolumn\tvalue\tfinding\tdetail";

// The kinds of finding, in the order the console counts them.
enum class Kind {
  unknown_code,
  unknown_string_key,
  number,
  too_long,
  formula,
  duplicate_code,
  missing_column,
  unknown_column,
  row_shape,
};
inline constexpr size_t kKinds = 9;
std::string_view kind_word(Kind kind);

struct Finding {
  std::string table;   // the file name as found
  size_t line = 0;     // 1-based, the header being line 1
  std::string row;     // the row's first cell
  std::string column;  // the column's header text
  size_t column_position = 0;  // of the column in the header (ordering)
  std::string value;   // the cell as it stands
  Kind kind = Kind::unknown_code;
  std::string detail;
};

// What a check of a folder found.
struct Report {
  std::vector<std::string> notes;    // console lines that are no findings, in order
  std::vector<Finding> findings;     // by table (byte order of the lower-cased name), line, column
  std::vector<std::string> tables;   // the tables checked, as found, in that order
};

// A file of the folder being checked: its name as found and its bytes.
struct FolderFile {
  std::string name;
  std::string bytes;
};
// The file of this name (".txt" included) in the folder being checked, found in any case, or
// nothing when the folder has none that can be read.
using FileSource = std::function<std::optional<FolderFile>(std::string_view name)>;

// Checks the known tables that the source gives; `folder` names it in the notes.
void check_files(const FileSource& source, std::string_view folder, Report& report);
// Checks the known tables of dir. False, with error set, when the folder cannot be read.
bool check_folder(const fs::path& dir, Report& report, std::string& error);
// Whether dir is a folder that can be listed; error says why not.
bool readable_folder(const fs::path& dir, std::string& error);
// The names of every file a check reads (the known tables and the string key files, ".txt"
// included), in the program's spelling.
std::vector<std::string> read_names();

// The whole findings file: the header and one line per finding, "\r\n" line ends.
std::string findings_text(const std::vector<Finding>& findings);

}  // namespace check
