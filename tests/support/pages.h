// The pages of the companion programs (--html) as tests read them: attributes, the marked cells
// of each section, and the page as headless Chromium builds it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace pages {

// Attribute text as a page or a browser writes it, read back.
std::string unescape(std::string_view text);
// The value of attribute `name` in the tag that starts at `tag`.
std::string attribute(std::string_view tag, std::string_view name);

struct Marked {
  std::string kind;
  std::string row;
  std::string column;
  bool operator<(const Marked& other) const {
    return std::tie(kind, row, column) < std::tie(other.kind, other.row, other.column);
  }
  bool operator==(const Marked& other) const = default;
};

// One section of a page: its marked cells (a td of one of the classes asked for) in page order,
// its "more" count and its markup.
struct Section {
  std::vector<Marked> cells;
  size_t more = 0;
  std::string html;
};

std::map<std::string, Section> sections_of(const std::string& page, const std::set<std::string>& kinds);

// Bytes as a page shows them in an attribute: valid UTF-8 as it is, any other byte as its
// Windows-1252 character (the five it leaves undefined as the control characters of that
// number), the character 0 as U+FFFD.
std::string page_characters(std::string_view bytes);

bool valid_utf8(std::string_view text);

// ---- Headless Chromium.

// Chromium: TXTREBUILD_CHROMIUM, or chromium / chromium-browser on PATH; empty when absent.
std::string find_chromium();

struct Browsed {
  int exit_status = -1;
  std::string dom;
  std::string log;
};

// Loads a page in headless Chromium and returns the page as it built it (--dump-dom) and what
// it logged (its console messages among them).
Browsed browse(const std::string& chromium, const std::filesystem::path& work, const std::string& url);

std::string file_url(const std::filesystem::path& path);

// The page's script ran to its end, logged no error and showed the filter box.
void expect_script_ran(const Browsed& browsed);

}  // namespace pages
