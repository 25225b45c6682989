// txtrebuild-check [--html REPORT] TXT_DIR [FINDINGS_FILE]
// txtrebuild-check -h | --help | --version
//
// Checks the text tables of TXT_DIR against what the 86 table modules declare and writes every
// cell that no rebuild could have written to FINDINGS_FILE (default findings.txt in the working
// directory): a line per finding, "\r\n" line ends, the file written whole. Exit status 0 with no
// findings, 1 with findings, 2 on an error.
#include <array>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "base/console.h"
#include "base/files.h"
#include "check.h"
#include "findings_page.h"

namespace fs = std::filesystem;

namespace {

void say(std::string_view line) { console_line(line); }

void usage() {
  say("usage: txtrebuild-check [--html REPORT] TXT_DIR [FINDINGS_FILE]");
  say("  checks the text tables of TXT_DIR against the tables the game compiles and writes every");
  say("  cell the game would read wrongly to FINDINGS_FILE (default findings.txt); with --html");
  say("  also a page showing them to REPORT");
}

// "unknown code 2, number 1" for the kinds counted.
std::string counts_text(const std::array<size_t, check::kKinds>& counts) {
  std::string text;
  for (size_t k = 0; k < check::kKinds; ++k) {
    if (counts[k] == 0) continue;
    if (!text.empty()) text += ", ";
    text += std::string(check::kind_word(static_cast<check::Kind>(k))) + " " + std::to_string(counts[k]);
  }
  return text;
}

// A file to be written must not be one of the folder's tables or key files.
bool writable_path(const fs::path& path, const std::string& arg, const char* what, const fs::path& dir) {
  std::error_code code;
  if (arg.empty()) {
    say(std::string("cannot write ") + what + ": the name is empty");
    return false;
  }
  if (fs::is_directory(path, code)) {
    say(std::string("cannot write ") + what + " " + arg + ": it is a folder");
    return false;
  }
  for (const std::string& table : check::read_names()) {
    const fs::path input = files::find_input(dir, table);
    if (fs::equivalent(input, path, code)) {
      say(std::string("cannot write ") + what + " " + arg + ": it is the table " + input.filename().string() +
          " of the folder");
      return false;
    }
  }
  return true;
}

int run(const std::vector<std::string>& given) {
  const CommandLine line = split_command_line(given, {}, {"--html"});
  if (line.sole == "--version") {
    say("txtrebuild-check " TXTREBUILD_VERSION);
    return 0;
  }
  if (line.sole == "-h" || line.sole == "--help") {
    say("txtrebuild-check " TXTREBUILD_VERSION);
    usage();
    return 0;
  }
  const std::optional<std::string> report_arg = line.value("--html");
  const std::vector<std::string>& args = line.arguments;
  if (!line.well_formed || args.empty() || args.size() > 2) {
    usage();
    return 2;
  }
  const std::string& dir_arg = args[0];
  const std::string findings_arg = args.size() == 2 ? args[1] : "findings.txt";
  const fs::path dir(dir_arg);
  const fs::path findings_path(findings_arg);

  std::string error;
  if (!check::readable_folder(dir, error)) {
    say("cannot read folder " + dir_arg + ": " + error);
    return 2;
  }
  if (!writable_path(findings_path, findings_arg, "findings file", dir)) return 2;
  if (report_arg && !writable_path(fs::path(*report_arg), *report_arg, "report", dir)) return 2;
  if (report_arg) {
    std::error_code first, second;
    if (fs::weakly_canonical(fs::path(*report_arg), first) == fs::weakly_canonical(findings_path, second) && !first &&
        !second) {
      say("cannot write report " + *report_arg + ": it is the findings file");
      return 2;
    }
  }
  // The files are opened (as temporaries) before the check and put in place at its end: an
  // error or an interrupt leaves neither half-written.
  files::OutputFile findings_file;
  files::OutputFile report_file;
  if (!findings_file.open(findings_path)) {
    say("cannot write findings file " + findings_arg);
    return 2;
  }
  if (report_arg && !report_file.open(fs::path(*report_arg))) {
    say("cannot write report " + *report_arg);
    return 2;
  }
  check::Report report;
  if (!check::check_folder(dir, report, error)) {
    say("cannot read folder " + dir_arg + ": " + error);
    return 2;
  }

  for (const std::string& note : report.notes) say(note);
  // A line per table with findings, in the findings' order.
  std::array<size_t, check::kKinds> total{};
  size_t tables_with_findings = 0;
  for (size_t i = 0; i < report.findings.size();) {
    std::array<size_t, check::kKinds> counts{};
    size_t j = i;
    for (; j < report.findings.size() && report.findings[j].table == report.findings[i].table; ++j) {
      ++counts[static_cast<size_t>(report.findings[j].kind)];
      ++total[static_cast<size_t>(report.findings[j].kind)];
    }
    ++tables_with_findings;
    say(report.findings[i].table + ": findings " + std::to_string(j - i) + " (" + counts_text(counts) + ")");
    i = j;
  }
  std::string total_line = "total: tables checked " + std::to_string(report.tables.size()) + ", with findings " +
                           std::to_string(tables_with_findings) + "; findings " +
                           std::to_string(report.findings.size());
  if (!report.findings.empty()) total_line += " (" + counts_text(total) + ")";
  say(total_line);

  if (!findings_file.commit(check::findings_text(report.findings))) {
    say("cannot write findings file " + findings_arg);
    return 2;
  }
  say("findings written to " + findings_arg);
  if (report_arg) {
    if (!report_file.commit(check::findings_page(dir_arg, findings_arg, total_line, report))) {
      say("cannot write report " + *report_arg);
      return 2;
    }
    say("report written to " + *report_arg);
  }
  return report.findings.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) { return companion_main(argc, argv, "txtrebuild-check", 2, run); }
