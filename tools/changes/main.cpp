// txtrebuild-changes [--exact] [--html REPORT] BEFORE_DIR AFTER_DIR [CHANGES_FILE]
// txtrebuild-changes --version
//
// Compares the text tables of two folders cell by cell, writes every change to CHANGES_FILE
// (default changes.txt in the working directory) and prints one summary line per changed table.
// Cells the game compiles alike are no change (tools/compiled), unless --exact compares bytes.
// With --html it also writes REPORT, a page that shows the changes (html_report.h).
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/console.h"
#include "base/files.h"
#include "base/interrupt.h"
#include "changes.h"
#include "html_report.h"

namespace fs = std::filesystem;

namespace {

// Console lines end in "\r\n" on every platform.
void say(std::string_view line) { console_line(line); }

void usage() {
  say("usage: txtrebuild-changes [--exact] [--html REPORT] BEFORE_DIR AFTER_DIR [CHANGES_FILE]");
  say("  compares the .txt tables of the two folders cell by cell and writes every change");
  say("  to CHANGES_FILE (default changes.txt); with --html also a page showing them to REPORT;");
  say("  cells the game compiles alike (0 and an empty number) are no change, unless --exact");
}

// True when the file starts with the header line of a changes file.
bool is_changes_file(const fs::path& path) {
  // The header and a line end are enough: an earlier changes file can be large.
  std::string head(changes::kChangesHeader.size() + 2, '\0');
  std::ifstream in(path, std::ios::binary);
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(in.gcount()));
  const std::string_view bytes(head);
  if (!bytes.starts_with(changes::kChangesHeader)) return false;
  const std::string_view rest = bytes.substr(changes::kChangesHeader.size());
  return rest.empty() || rest.starts_with("\r\n") || rest.starts_with("\n");
}

// A table of either folder that is the changes file itself: an earlier changes file is left out
// of the comparison (it is about to be replaced); any other table is never written over.
bool leave_out_changes_file(std::vector<changes::TableFile>& tables, const fs::path& changes_path,
                            const std::string& changes_arg, const std::string& dir_arg) {
  for (auto it = tables.begin(); it != tables.end(); ++it) {
    std::error_code error;
    if (!fs::equivalent(it->path, changes_path, error)) continue;
    if (!is_changes_file(it->path)) {
      say("cannot write changes file " + changes_arg + ": it is the table " + it->name + " of folder " + dir_arg);
      return false;
    }
    tables.erase(it);
    return true;
  }
  return true;
}

// One console entry, in byte order of the table names.
struct Entry {
  std::string_view name;
  enum Kind { kPair, kOnlyBefore, kOnlyAfter } kind;
  size_t index;  // into the pairs, or into the folder's tables
};

// A report is never written over a compared table, nor over the changes file.
bool report_path_usable(const std::vector<changes::TableFile>& tables, const fs::path& report_path,
                        const std::string& report_arg, const std::string& dir_arg) {
  for (const changes::TableFile& table : tables) {
    std::error_code error;
    if (!fs::equivalent(table.path, report_path, error)) continue;
    say("cannot write report " + report_arg + ": it is the table " + table.name + " of folder " + dir_arg);
    return false;
  }
  return true;
}

int run(const std::vector<std::string>& given) {
  // "--exact" and "--html REPORT" anywhere, once ("--exact" also beside -h and --version); the
  // rest are the folders and the changes file.
  const CommandLine line = split_command_line(given, {"--exact"}, {"--html"});
  table_text::keep_freed_memory();
  const bool exact = line.has("--exact");
  if (line.sole == "--version") {
    say("txtrebuild-changes " TXTREBUILD_VERSION);
    return 0;
  }
  if (line.sole == "-h" || line.sole == "--help") {
    say("txtrebuild-changes " TXTREBUILD_VERSION);
    usage();
    return 0;
  }
  const std::optional<std::string> report_arg = line.value("--html");
  const std::vector<std::string>& args = line.arguments;
  if (!line.well_formed || (args.size() != 2 && args.size() != 3)) {
    usage();
    return 1;
  }
  const std::string& before_arg = args[0];
  const std::string& after_arg = args[1];
  const std::string changes_arg = args.size() == 3 ? args[2] : "changes.txt";
  const fs::path before_dir(before_arg);
  const fs::path after_dir(after_arg);
  const fs::path changes_path(changes_arg);

  std::vector<changes::TableFile> before;
  std::vector<changes::TableFile> after;
  std::string error;
  bool folders_read = true;
  if (!changes::list_tables(before_dir, before, error)) {
    say("cannot read folder " + before_arg + ": " + error);
    folders_read = false;
  }
  if (!changes::list_tables(after_dir, after, error)) {
    say("cannot read folder " + after_arg + ": " + error);
    folders_read = false;
  }
  if (!folders_read) return 1;

  std::error_code code;
  if (changes_arg.empty()) {
    say("cannot write changes file: the name is empty");
    return 1;
  }
  if (fs::is_directory(changes_path, code)) {
    say("cannot write changes file " + changes_arg + ": it is a folder");
    return 1;
  }
  if (fs::exists(changes_path, code) && (!leave_out_changes_file(before, changes_path, changes_arg, before_arg) ||
                                         !leave_out_changes_file(after, changes_path, changes_arg, after_arg))) {
    return 1;
  }
  files::OutputFile output;
  if (!output.open(changes_path)) {
    say("cannot write changes file " + changes_arg);
    return 1;
  }
  output.append(std::string(changes::kChangesHeader) + "\r\n");
  files::OutputFile report_output;
  std::optional<changes::HtmlReport> report;
  if (report_arg) {
    const fs::path report_path(*report_arg);
    if (report_arg->empty()) {
      say("cannot write report: the name is empty");
      return 1;
    }
    if (fs::is_directory(report_path, code)) {
      say("cannot write report " + *report_arg + ": it is a folder");
      return 1;
    }
    std::error_code first, second;
    if (fs::weakly_canonical(report_path, first) == fs::weakly_canonical(changes_path, second) && !first && !second) {
      say("cannot write report " + *report_arg + ": it is the changes file");
      return 1;
    }
    if (!report_path_usable(before, report_path, *report_arg, before_arg) ||
        !report_path_usable(after, report_path, *report_arg, after_arg)) {
      return 1;
    }
    if (!report_output.open(report_path)) {
      say("cannot write report " + *report_arg);
      return 1;
    }
    report.emplace(before_arg, after_arg, changes_arg, !exact);
  }

  const changes::Pairing pairing = changes::pair_tables(before, after);
  std::vector<Entry> entries;
  for (size_t p = 0; p < pairing.pairs.size(); ++p) {
    entries.push_back({after[pairing.pairs[p].second].name, Entry::kPair, p});
  }
  for (size_t i : pairing.only_before) entries.push_back({before[i].name, Entry::kOnlyBefore, i});
  for (size_t j : pairing.only_after) entries.push_back({after[j].name, Entry::kOnlyAfter, j});
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });

  changes::Counts total;
  size_t tables_changed = 0;
  std::string lines;
  // The code lists of each folder, read when a cell first needs them.
  compiled::FolderLists before_lists(compiled::folder_reader(before));
  compiled::FolderLists after_lists(compiled::folder_reader(after));
  compiled::Comparer comparer;
  // The bytes of the pair of tables compared, in memory kept from one pair to the next.
  table_text::FileBytes before_text;
  table_text::FileBytes after_text;
  for (const Entry& entry : entries) {
    interrupt::check();  // between tables: nothing more is written once interrupted
    if (entry.kind == Entry::kOnlyBefore) {
      say("only in " + before_arg + ": " + before[entry.index].name);
      if (report) report->add_only(before_arg, before[entry.index].name);
      continue;
    }
    if (entry.kind == Entry::kOnlyAfter) {
      say("only in " + after_arg + ": " + after[entry.index].name);
      if (report) report->add_only(after_arg, after[entry.index].name);
      continue;
    }
    const changes::TableFile& before_file = before[pairing.pairs[entry.index].first];
    const changes::TableFile& after_file = after[pairing.pairs[entry.index].second];
    const bool before_read = table_text::read_bytes(before_file.path, before_text);
    if (!before_read || !table_text::read_bytes(after_file.path, after_text)) {
      say("cannot read table " + changes::display(before_read ? after_file.path : before_file.path) +
          "; changes file " + changes_arg + " not written");
      return 1;
    }
    lines.clear();
    changes::Table parsed[2];
    const std::string_view texts[2] = {before_text.view(), after_text.view()};
    table_text::parse_tables(texts, parsed, 1);  // AFTER's names are found unique as the rows are matched
    const changes::Table& before_table = parsed[0];
    const changes::Table& after_table = parsed[1];
    const compiled::TableRules rules(after_file.name);
    const changes::CellRules cells = {&rules, &before_lists, &after_lists, &comparer};
    const changes::Counts counts = changes::compare_tables(after_file.name, before_table, after_table, lines,
                                                           report ? report->visitor() : nullptr,
                                                           exact ? nullptr : &cells);
    output.append(lines);
    if (report) report->add_table(after_file.name, before_table, after_table, counts);
    // A table mapped while it was compared (table_text.h) may have been cut short or rewritten
    // meanwhile: then what was found is not the file's, and nothing is written.
    if (!before_text.unchanged() || !after_text.unchanged()) {
      say("cannot read table " + changes::display(before_text.unchanged() ? after_file.path : before_file.path) +
          ": it changed while it was read; changes file " + changes_arg + " not written");
      return 1;
    }
    total.respelled += counts.any() ? 0 : counts.respelled;
    if (!counts.any()) {
      if (counts.respelled != 0) say(changes::respelled_line(after_file.name, counts));
      continue;
    }
    ++tables_changed;
    total += counts;
    say(changes::table_line(after_file.name, counts, !exact));
  }
  say(changes::total_line(tables_changed, pairing.pairs.size(),
                          pairing.only_before.size() + pairing.only_after.size(), total, !exact));
  if (!output.commit()) {
    say("cannot write changes file " + changes_arg);
    return 1;
  }
  say("changes written to " + changes_arg);
  if (report) {
    if (!report_output.commit(report->page(tables_changed, pairing.pairs.size(),
                                           pairing.only_before.size() + pairing.only_after.size(), total))) {
      say("cannot write report " + *report_arg);
      return 1;
    }
    say("report written to " + *report_arg);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return companion_main(argc, argv, "txtrebuild-changes", 1, run); }
