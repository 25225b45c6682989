/*
 * Picks marked cells and counts out of generated HTML with plain text searches, and loads pages in
 * headless Chromium to check what their script built. sections_of cuts the markup into sections
 * and reads each tag through attribute, which decodes values with unescape. For the browser
 * checks, the path from find_chromium goes to browse, whose result expect_script_ran judges.
 * unescape, browse and expect_script_ran report problems as GoogleTest failures and carry on, so a
 * caller still gets a result.
 */
#include "support/pages.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include "support/fixture.h"

// Handed to posix_spawn so that the browser inherits the test's environment.
extern char** environ;

namespace fs = std::filesystem;

namespace pages {

// Decodes in one pass, so a decoded "&" never starts another entity: "&amp;lt;" gives "&lt;". An
// unknown entity fails the test and adds nothing to the result.
std::string unescape(std::string_view text) {
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      plain += text[i];
      continue;
    }
    const size_t end = text.find(';', i);
    const std::string_view entity = text.substr(i + 1, end - i - 1);
    if (entity == "amp") plain += '&';
    else if (entity == "quot") plain += '"';
    else if (entity == "lt") plain += '<';
    else if (entity == "gt") plain += '>';
    else if (entity == "nbsp") plain += "\u00A0";
    else if (entity.starts_with("#")) plain += static_cast<char>(std::stoi(std::string(entity.substr(1))));
    else ADD_FAILURE() << "unknown entity " << entity;
    i = end;
  }
  return plain;
}

// An absent attribute and an empty one both give "". The search does not stop at ">", so callers
// pass text cut at the end of the tag.
std::string attribute(std::string_view tag, std::string_view name) {
  // The leading space keeps "row" from matching inside "data-row".
  const std::string key = " " + std::string(name) + "=\"";
  const size_t at = tag.find(key);
  if (at == std::string_view::npos) return "";
  const size_t start = at + key.size();
  // The closing quote is found before decoding, so a "&quot;" within the value does not end it.
  return unescape(tag.substr(start, tag.find('"', start) - start));
}

// Sections are keyed by id. Should an id occur twice, the cells add up while html keeps the later
// markup.
std::map<std::string, Section> sections_of(const std::string& page, const std::set<std::string>& kinds) {
  std::map<std::string, Section> sections;
  for (size_t at = page.find("<section id=\""); at != std::string::npos; at = page.find("<section id=\"", at + 1)) {
    const std::string id = attribute(page.substr(at, page.find('>', at) - at), "id");
    Section& section = sections[id];
    section.html = page.substr(at, page.find("</section>", at) - at);
    // Only cells with class as their first attribute are found, and the whole class value must be
    // one of kinds.
    for (size_t td = section.html.find("<td class=\""); td != std::string::npos;
         td = section.html.find("<td class=\"", td + 1)) {
      const std::string tag = section.html.substr(td, section.html.find('>', td) - td);
      const std::string kind = attribute(tag, "class");
      if (kinds.count(kind) == 0) continue;
      section.cells.push_back({kind, attribute(tag, "data-row"), attribute(tag, "data-column")});
    }
    const size_t more = section.html.find("<p class=\"more\"");
    if (more != std::string::npos) {
      // stoul throws if data-more holds no number; without such a paragraph, more stays 0.
      section.more = std::stoul(attribute(section.html.substr(more, section.html.find('>', more) - more), "data-more"));
    }
  }
  return sections;
}

std::string page_characters(std::string_view bytes) {
  // Indexed by byte - 0x80, so it covers 0x80 to 0x9F; from 0xA0 up the byte is its own code
  // point.
  static const uint16_t high[32] = {0x20AC, 0x81,   0x201A, 0x192,  0x201E, 0x2026, 0x2020, 0x2021,
                                    0x2C6,  0x2030, 0x160,  0x2039, 0x152,  0x8D,   0x17D,  0x8F,
                                    0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x2DC,  0x2122, 0x161,  0x203A, 0x153,  0x9D,   0x17E,  0x178};
  // Three bytes are enough, since the largest code passed in is 0x2122. For example 0x20AC becomes
  // E2 82 AC.
  const auto utf8 = [](uint32_t code) {
    std::string out;
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | code >> 6);
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | code >> 12);
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
  };
  std::string out;
  for (size_t i = 0; i < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    // The length of a valid UTF-8 sequence here (0: none), by the ranges of its first two bytes.
    size_t length = byte < 0x80 ? 1 : 0;
    if (byte >= 0xC2 && byte <= 0xF4 && i + 1 < bytes.size()) {
      const auto next = static_cast<unsigned char>(bytes[i + 1]);
      // The narrower ranges for the second byte rule out overlong forms (after E0 and F0),
      // surrogates (after ED) and code points above U+10FFFF (after F4).
      const unsigned char low = byte == 0xE0 ? 0xA0 : byte == 0xF0 ? 0x90 : 0x80;
      const unsigned char top = byte == 0xED ? 0x9F : byte == 0xF4 ? 0x8F : 0xBF;
      const size_t want = byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
      // The length test comes before the loop so that bytes[i + k] stays within the text.
      bool valid = next >= low && next <= top && i + want <= bytes.size();
      for (size_t k = 2; valid && k < want; ++k) valid = (static_cast<unsigned char>(bytes[i + k]) & 0xC0) == 0x80;
      if (valid) length = want;
    }
    // Must precede the length test, because a zero byte also counts as a valid sequence of length
    // 1.
    if (byte == 0) {
      out += "\uFFFD";
      i += 1;
    } else if (length > 0) {
      out.append(bytes.substr(i, length));
      i += length;
    } else {
      // Only one byte is consumed, and the next is judged afresh: a cut-off E2 82 at the end gives
      // U+00E2, then U+201A.
      out += utf8(byte < 0xA0 ? high[byte - 0x80] : byte);
      i += 1;
    }
  }
  return out;
}

// The lead byte sets the length; a stray continuation byte, C0, C1 or anything from F5 up gives 0
// and fails, as does a sequence running past the end.
bool valid_utf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const size_t length = byte < 0x80 ? 1 : byte >= 0xC2 && byte < 0xE0 ? 2 : byte >= 0xE0 && byte < 0xF0 ? 3
                                                                       : byte >= 0xF0 && byte < 0xF5 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

// A non-empty TXTREBUILD_CHROMIUM is returned without checking that it exists. On PATH the earlier
// directory wins, and within one directory "chromium" comes first.
std::string find_chromium() {
  if (const char* given = std::getenv("TXTREBUILD_CHROMIUM"); given != nullptr && *given != '\0') return given;
  const char* path = std::getenv("PATH");
  std::string_view dirs = path != nullptr ? path : "";
  while (!dirs.empty()) {
    const size_t colon = dirs.find(':');
    const fs::path dir(std::string(dirs.substr(0, colon)));
    for (const char* name : {"chromium", "chromium-browser"}) {
      if (::access((dir / name).c_str(), X_OK) == 0) return (dir / name).string();
    }
    dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
  }
  return "";
}


// The work directory must exist, and runs that overlap need separate ones, because profile,
// dom.html and browser.log have fixed names in it. If the browser cannot be started, exit_status
// stays -1 and both texts are empty.
Browsed browse(const std::string& chromium, const fs::path& work, const std::string& url) {
  const fs::path profile = work / "profile";
  // A leftover profile would carry cache and settings from an earlier run into this one.
  fs::remove_all(profile);
  std::vector<std::string> args = {chromium,
                                   "--headless",
                                   "--disable-gpu",
                                   "--disable-quic",
                                   "--no-first-run",
                                   "--disable-background-networking",
                                   "--disable-component-update",
                                   "--disable-sync",
                                   "--enable-logging=stderr",
                                   "--v=0",
                                   "--user-data-dir=" + profile.string(),
                                   "--dump-dom",
                                   url};
  if (::geteuid() == 0) args.insert(args.begin() + 1, "--no-sandbox");  // the sandbox refuses root
  const fs::path dom_path = work / "dom.html";
  const fs::path log_path = work / "browser.log";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // Output goes to files rather than pipes, so the browser cannot block on a full pipe while the
  // loop below only polls for its exit.
  posix_spawn_file_actions_addopen(&actions, 1, dom_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv;
  // argv points into the strings of args, so args must not change from here until the spawn.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  Browsed browsed;
  // posix_spawn does not search PATH, so chromium has to be a path to the program.
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return browsed;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  int status = 0;
  // WNOHANG returns 0 while the child runs, which lets the loop enforce the deadline. After the
  // kill, a blocking wait reaps the child and fills status.
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      ADD_FAILURE() << "Chromium did not finish within 120 s";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Death by a signal is reported as a shell does: SIGKILL (9) after the timeout gives 137.
  browsed.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  browsed.dom = fixture::read_file(dom_path);
  browsed.log = fixture::read_file(log_path);
  return browsed;
}

std::string file_url(const fs::path& path) { return "file://" + fs::absolute(path).string(); }

// These are EXPECT checks, so one run shows every problem. The html tag must match exactly,
// including attribute order.
void expect_script_ran(const Browsed& browsed) {
  EXPECT_EQ(browsed.exit_status, 0);
  EXPECT_NE(browsed.dom.find("<html lang=\"en\" data-script=\"ready\">"), std::string::npos)
      << browsed.dom.substr(0, 300);
  EXPECT_EQ(browsed.log.find("Uncaught"), std::string::npos) << browsed.log;
  // Stricter than the check for uncaught errors: any console message in the log fails the test,
  // even a harmless one.
  EXPECT_EQ(browsed.log.find(":CONSOLE"), std::string::npos) << browsed.log;
  EXPECT_NE(browsed.dom.find("<p id=\"filter-box\">"), std::string::npos) << "the filter box is shown";
}

}  // namespace pages
