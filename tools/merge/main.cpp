// txtrebuild-merge [--exact] [--html REPORT] [--settled DECISIONS_FILE] BASE_DIR MINE_DIR THEIRS_DIR OUT_DIR [CONFLICTS_FILE]
//
// Combines the changes two folders of text tables (MINE, THEIRS) make to a folder of base tables
// into OUT_DIR, and lists in CONFLICTS_FILE (default conflicts.txt in the working directory) the
// cells both changed differently. A side that only re-spells a cell, the game compiling it alike,
// has not changed it (tools/compiled), unless --exact compares bytes. With --settled it applies the decisions a modder wrote into an
// earlier conflicts file (decisions.h); with --html it also writes a page of the merge
// (merge_report.h). Everything is checked before anything is written; the files are written
// whole, all of them at the end.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#if defined(_WIN32)
#include <stdio.h>
#else
#include <sys/resource.h>
#endif

#include "base/console.h"
#include "base/files.h"
#include "base/interrupt.h"
#include "decisions.h"
#include "merge.h"
#include "merge_report.h"
#include "table_text.h"

namespace fs = std::filesystem;
using table_text::kNone;
using table_text::TableFile;

namespace {

// Console lines end in "\r\n" on every platform.
void say(std::string_view line) { console_line(line); }

std::string version_line() { return "txtrebuild-merge " TXTREBUILD_VERSION; }

void usage() {
  say(version_line());
  say("usage: txtrebuild-merge [--exact] [--html REPORT] [--settled DECISIONS_FILE] BASE_DIR MINE_DIR THEIRS_DIR "
      "OUT_DIR [CONFLICTS_FILE]");
  say("  combines the changes that MINE_DIR and THEIRS_DIR make to the .txt tables of BASE_DIR");
  say("  into OUT_DIR, and lists the cells both changed differently in CONFLICTS_FILE");
  say("  (default conflicts.txt); --settled applies the decisions (column take) of an earlier");
  say("  conflicts file, --html also writes a page of the merge to REPORT; a cell a side only");
  say("  re-spelled (the game compiles it alike, as 0 and an empty number) is no change, unless --exact");
  say("  exit status: 0 merged, 1 merged with conflicts open, 2 error (nothing written)");
}

// An input folder as typed and its tables.
struct Folder {
  std::string arg;
  fs::path path;
  std::vector<TableFile> tables;
};

// The input folder that `path` is or lies inside (kNone for none); `same` tells which. Links and
// ".." are resolved first; folders are compared as the file system identifies them (so also
// ignoring case where it does).
size_t enclosing_folder(const fs::path& path, const std::vector<Folder>& folders, bool& same) {
  std::error_code code;
  fs::path at = fs::weakly_canonical(fs::absolute(path, code), code);
  if (code) at = fs::absolute(path, code).lexically_normal();
  same = true;
  while (!at.empty()) {
    for (size_t f = 0; f < folders.size(); ++f) {
      if (fs::equivalent(at, folders[f].path, code)) return f;
    }
    if (at == at.parent_path()) break;
    at = at.parent_path();
    same = false;
  }
  return kNone;
}

// The folder a file is in.
fs::path folder_of(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

// One table of the run: where it is read from and the file it becomes.
struct Job {
  std::string name;    // in OUT, as bytes
  fs::path file_name;  // in OUT, as the file system names it
  const TableFile* base = nullptr;
  const TableFile* mine = nullptr;
  const TableFile* theirs = nullptr;
};

// Reports an error: nothing has been written.
int refuse(const std::vector<std::string>& messages, const std::string& out_arg, const std::string& conflicts_arg) {
  for (const std::string& message : messages) say(message);
  say("nothing written to " + out_arg + " or " + conflicts_arg);
  return 2;
}

bool read_table(const TableFile* file, table_text::FileBytes& bytes) {
  bytes.clear();
  return file == nullptr || table_text::read_bytes(file->path, bytes);  // a table BASE lacks: no header, no rows
}

bool can_open(const fs::path& path) { return std::ifstream(path, std::ios::binary).is_open(); }

// Every table's output stays open until all are merged: raises the number of files the program
// may have open at once as far as the system lets it (on Windows from 512 to 2048), and returns it.
size_t allow_many_open_files() {
#if defined(_WIN32)
  const int most = _setmaxstdio(2048);
  return most > 0 ? static_cast<size_t>(most) : 512;
#else
  struct rlimit limit;
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
  if (limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) getrlimit(RLIMIT_NOFILE, &limit);
  }
  return limit.rlim_cur == RLIM_INFINITY ? SIZE_MAX : static_cast<size_t>(limit.rlim_cur);
#endif
}

// "line 5 (t.txt, row r9, column a)" for the first few stale lines.
std::string stale_text(const std::vector<const merge::DecisionLine*>& stale) {
  constexpr size_t kShown = 5;
  std::string text;
  for (size_t i = 0; i < stale.size() && i < kShown; ++i) {
    const merge::DecisionLine& line = *stale[i];
    text += (i == 0 ? "" : ", ") + std::string("line ") + std::to_string(line.line) + " (" + line.table + ", row " +
            line.row + ", column " + line.column + ")";
  }
  if (stale.size() > kShown) text += " and " + std::to_string(stale.size() - kShown) + " more";
  return text;
}

// The same file (also one not there yet), as far as the file system tells.
bool same_file(const fs::path& a, const fs::path& b) {
  std::error_code first, second;
  if (fs::equivalent(a, b, first)) return true;
  return fs::weakly_canonical(fs::absolute(a), first) == fs::weakly_canonical(fs::absolute(b), second) && !first &&
         !second;
}

int run(const std::vector<std::string>& given) {
  // "--exact", "--html REPORT" and "--settled DECISIONS_FILE" anywhere, each once ("--exact"
  // also beside -h and --version); the rest are the folders and the conflicts file.
  const CommandLine line = split_command_line(given, {"--exact"}, {"--html", "--settled"});
  table_text::keep_freed_memory();
  const bool exact = line.has("--exact");
  if (line.sole == "-h" || line.sole == "--help") {
    usage();
    return 0;
  }
  if (line.sole == "--version") {
    say(version_line());
    return 0;
  }
  const std::optional<std::string> report_arg = line.value("--html");
  const std::optional<std::string> decisions_arg = line.value("--settled");
  const std::vector<std::string>& args = line.arguments;
  if (!line.well_formed || (args.size() != 4 && args.size() != 5)) {
    usage();
    return 2;
  }
  std::vector<Folder> folders(3);
  for (size_t f = 0; f < 3; ++f) {
    folders[f].arg = args[f];
    folders[f].path = fs::path(args[f]);
  }
  const std::string& out_arg = args[3];
  const std::string conflicts_arg = args.size() == 5 ? args[4] : "conflicts.txt";
  const fs::path out_dir(out_arg);
  const fs::path conflicts_path(conflicts_arg);

  // The folders, OUT_DIR and CONFLICTS_FILE.
  std::vector<std::string> errors;
  for (Folder& folder : folders) {
    std::string error;
    if (!table_text::list_tables(folder.path, folder.tables, error)) {
      errors.push_back("cannot read folder " + folder.arg + ": " + error);
    }
  }
  if (!errors.empty()) return refuse(errors, out_arg, conflicts_arg);
  std::error_code code;
  bool same = false;
  if (out_arg.empty()) {
    errors.push_back("cannot write to folder OUT_DIR: the name is empty");
  } else if (fs::exists(out_dir, code) && !fs::is_directory(out_dir, code)) {
    errors.push_back("cannot write to folder " + out_arg + ": not a folder");
  } else if (const size_t f = enclosing_folder(out_dir, folders, same); f != kNone) {
    errors.push_back("cannot write to folder " + out_arg + ": it is " + (same ? "" : "inside ") + "the input folder " +
                     folders[f].arg);
  }
  if (conflicts_arg.empty()) {
    errors.push_back("cannot write conflicts file CONFLICTS_FILE: the name is empty");
  } else if (fs::is_directory(conflicts_path, code)) {
    errors.push_back("cannot write conflicts file " + conflicts_arg + ": it is a folder");
  } else if (const size_t f = enclosing_folder(folder_of(conflicts_path), folders, same); f != kNone) {
    errors.push_back("cannot write conflicts file " + conflicts_arg + ": it is inside the input folder " +
                     folders[f].arg);
  }
  std::optional<fs::path> report_path;
  if (report_arg) {
    report_path = fs::path(*report_arg);
    if (report_arg->empty()) {
      errors.push_back("cannot write report: the name is empty");
    } else if (fs::is_directory(*report_path, code)) {
      errors.push_back("cannot write report " + *report_arg + ": it is a folder");
    } else if (same_file(*report_path, conflicts_path)) {
      errors.push_back("cannot write report " + *report_arg + ": it is the conflicts file");
    } else if (decisions_arg && same_file(*report_path, fs::path(*decisions_arg))) {
      errors.push_back("cannot write report " + *report_arg + ": it is the decisions file");
    } else if (const size_t f = enclosing_folder(folder_of(*report_path), folders, same); f != kNone) {
      errors.push_back("cannot write report " + *report_arg + ": it is inside the input folder " + folders[f].arg);
    }
  }
  if (!errors.empty()) return refuse(errors, out_arg, conflicts_arg);

  // The decisions, read whole (CONFLICTS_FILE may be the same file).
  merge::Decisions decisions;
  if (decisions_arg) {
    const std::optional<std::string> text = decisions_arg->empty() ? std::nullopt : files::read_file(*decisions_arg);
    if (!text || fs::is_directory(*decisions_arg, code)) {
      return refuse({"cannot read decisions file " + *decisions_arg}, out_arg, conflicts_arg);
    }
    if (!decisions.read(*text, *decisions_arg, errors)) return refuse(errors, out_arg, conflicts_arg);
  }

  // The tables, each readable, each output name free for a file.
  const std::vector<TableFile>& base = folders[0].tables;
  const std::vector<TableFile>& mine = folders[1].tables;
  const std::vector<TableFile>& theirs = folders[2].tables;
  std::vector<Job> jobs;
  for (const table_text::TableGroup& group : table_text::group_tables(base, mine, theirs)) {
    if (group.mine == kNone && group.theirs == kNone) continue;  // unchanged: nothing to write
    Job job{std::string(group.name), {}};
    if (group.mine != kNone) job.mine = &mine[group.mine];
    if (group.theirs != kNone) job.theirs = &theirs[group.theirs];
    job.file_name = (job.mine != nullptr ? job.mine : job.theirs)->path.filename();
    if (job.mine != nullptr && job.theirs != nullptr && group.base != kNone) job.base = &base[group.base];
    jobs.push_back(job);
  }
  const bool out_exists = fs::is_directory(out_dir, code);
  for (const Job& job : jobs) {
    for (const TableFile* file : {job.base, job.mine, job.theirs}) {
      if (file != nullptr && !can_open(file->path)) {
        errors.push_back("cannot read table " + table_text::display(file->path));
      }
    }
    if (out_exists && fs::is_directory(out_dir / job.file_name, code)) {
      errors.push_back("cannot write table " + table_text::display(out_dir / job.file_name) + ": it is a folder");
    }
  }
  // The tables' outputs, CONFLICTS_FILE, one table's inputs and the console at once.
  if (const size_t most = allow_many_open_files(); jobs.size() + 8 > most) {
    errors.push_back("cannot merge " + std::to_string(jobs.size()) + " tables in one run: at most " +
                     std::to_string(most - 8) + " (files open at once)");
  }
  if (!errors.empty()) return refuse(errors, out_arg, conflicts_arg);

  // Every file is assembled in a temporary beside its final name; all are renamed into place
  // only when every table has been read and merged. A failure before removes the temporaries,
  // and the folders this run made for OUT_DIR.
  std::vector<fs::path> made;  // OUT_DIR and its missing parents, innermost first
  for (fs::path at = fs::absolute(out_dir, code); !at.empty() && !fs::exists(at, code); at = at.parent_path()) {
    made.push_back(at);
    if (at == at.parent_path()) break;
  }
  if (!out_exists && !fs::create_directories(out_dir, code)) {
    return refuse({"cannot create folder " + out_arg + (code ? " (" + code.message() + ")" : "")}, out_arg,
                  conflicts_arg);
  }
  files::OutputFile conflicts_file;
  std::vector<std::unique_ptr<files::OutputFile>> outputs;
  const auto fail = [&](const std::string& message) {
    outputs.clear();
    conflicts_file.discard();
    for (const fs::path& folder : made) fs::remove(folder, code);
    return refuse({message}, out_arg, conflicts_arg);
  };
  // A merged table is never written over by CONFLICTS_FILE or REPORT.
  const auto merged_table = [&](const fs::path& path) -> const Job* {
    if (!fs::equivalent(folder_of(path), out_dir, code)) return nullptr;
    for (const Job& job : jobs) {
      if (files::ascii_iequal(table_text::display(path.filename()), job.name)) return &job;
    }
    return nullptr;
  };
  if (const Job* job = merged_table(conflicts_path); job != nullptr) {
    return fail("cannot write conflicts file " + conflicts_arg + ": it is the merged table " + job->name);
  }
  if (const Job* job = report_path ? merged_table(*report_path) : nullptr; job != nullptr) {
    return fail("cannot write report " + *report_arg + ": it is the merged table " + job->name);
  }
  if (!conflicts_file.open(conflicts_path)) return fail("cannot write conflicts file " + conflicts_arg);
  conflicts_file.append(std::string(merge::kConflictsHeader) + "\r\n");
  files::OutputFile report_file;
  std::optional<merge::MergeReport> report;
  if (report_path) {
    if (!report_file.open(*report_path)) return fail("cannot write report " + *report_arg);
    report.emplace(folders[0].arg, folders[1].arg, folders[2].arg, out_arg, conflicts_arg, jobs.size(), !exact);
  }
  merge::Decisions* settle = decisions_arg ? &decisions : nullptr;

  // The code lists of each folder, read when a cell first needs them.
  compiled::FolderLists base_lists(compiled::folder_reader(base));
  compiled::FolderLists mine_lists(compiled::folder_reader(mine));
  compiled::FolderLists theirs_lists(compiled::folder_reader(theirs));
  compiled::Comparer comparer;

  std::vector<std::string> console;
  merge::Counts total;
  size_t tables_merged = 0;
  std::string merged;
  std::string conflicts;
  // The bytes of one table's three versions, in memory kept from one table to the next.
  table_text::FileBytes texts[3];
  for (const Job& job : jobs) {
    // An interrupt is taken between tables (base/interrupt.h): nothing more is written then.
    interrupt::check();
    // Read before its output is opened, so that reading needs no more files than one table's.
    const fs::path out_path = out_dir / job.file_name;
    const auto open_output = [&] {
      outputs.push_back(std::make_unique<files::OutputFile>());
      return outputs.back()->open(out_path);
    };
    if (job.mine == nullptr || job.theirs == nullptr) {
      // A table one side only has: its file as it is.
      const TableFile* file = job.mine != nullptr ? job.mine : job.theirs;
      const std::optional<std::string> bytes = files::read_file(file->path);
      if (!bytes) return fail("cannot read table " + table_text::display(file->path));
      if (!open_output() || !outputs.back()->append(*bytes)) {
        return fail("cannot write table " + table_text::display(out_path));
      }
      console.push_back(merge::whole_line(job.name, job.mine != nullptr));
      if (report) report->add_whole(job.name, job.mine != nullptr);
      continue;
    }
    const TableFile* sources[3] = {job.base, job.mine, job.theirs};
    for (size_t v = 0; v < 3; ++v) {
      if (!read_table(sources[v], texts[v])) return fail("cannot read table " + table_text::display(sources[v]->path));
    }
    merged.clear();
    conflicts.clear();
    table_text::Table tables[3];
    const std::string_view views[3] = {texts[0].view(), texts[1].view(), texts[2].view()};
    table_text::parse_tables(views, tables, 2);  // THEIRS's names are found unique as its rows are matched
    merge::Counts counts;
    std::string error;
    const compiled::TableRules rules(job.name);
    const merge::CellRules cells = {&rules, &base_lists, &mine_lists, &theirs_lists, &comparer};
    // The merged table goes to its temporary as it is made.
    if (!open_output()) return fail("cannot write table " + table_text::display(out_path));
    bool written = true;
    const merge::Spill spill = [&](std::string_view bytes) { written = outputs.back()->append(bytes) && written; };
    if (!merge::merge_tables(job.name, tables[0], tables[1], tables[2], settle, report ? report->visitor() : nullptr,
                             merged, conflicts, counts, error, exact ? nullptr : &cells, &spill)) {
      return fail(error);
    }
    if (report) report->add_table(job.name, tables[0], tables[1], tables[2], counts);
    // A table mapped while it was merged (table_text.h) may have been cut short or rewritten
    // meanwhile: then the merge is not of the files, and nothing is written.
    for (size_t v = 0; v < 3; ++v) {
      if (!texts[v].unchanged()) {
        return fail("cannot read table " + table_text::display(sources[v]->path) + ": it changed while it was read");
      }
    }
    if (!written || !outputs.back()->append(merged)) return fail("cannot write table " + table_text::display(out_path));
    if (!conflicts_file.append(conflicts)) return fail("cannot write conflicts file " + conflicts_arg);
    console.push_back(merge::merged_line(job.name, counts, !exact));
    total += counts;
    ++tables_merged;
  }

  // Stale lines are kept, after the conflicts.
  const std::vector<const merge::DecisionLine*> stale = decisions.stale();
  std::string stale_lines;
  for (const merge::DecisionLine* line : stale) {
    merge::append_line(stale_lines, {line->table, line->row, line->column, line->base, line->mine, line->theirs,
                                     "stale", merge::take_word(line->take), line->value});
  }
  if (!conflicts_file.append(stale_lines)) return fail("cannot write conflicts file " + conflicts_arg);
  const size_t open = total.conflicts - total.settled;
  std::string page;
  if (report) page = report->page(tables_merged, jobs.size() - tables_merged, total, stale.size(), settle != nullptr);

  for (size_t j = 0; j < outputs.size(); ++j) {
    if (!outputs[j]->commit()) {
      say("cannot write table " + table_text::display(outputs[j]->final_path()));
      return 2;
    }
  }
  if (!conflicts_file.commit()) {
    say("cannot write conflicts file " + conflicts_arg);
    return 2;
  }
  if (report && !report_file.commit(page)) {
    say("cannot write report " + *report_arg);
    return 2;
  }
  for (const std::string& line : console) say(line);
  say(merge::total_line(tables_merged, jobs.size() - tables_merged, total, !exact));
  if (settle != nullptr) {
    say(merge::settled_line(*decisions_arg, total.settled, stale.size(), open));
    if (!stale.empty()) say("stale (they match no conflict of this merge): " + stale_text(stale));
  }
  say("tables written to " + out_arg);
  say("conflicts written to " + conflicts_arg);
  if (report) say("report written to " + *report_arg);
  return open == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) { return companion_main(argc, argv, "txtrebuild-merge", 2, run); }
