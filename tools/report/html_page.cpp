/*
 * Builds self-contained HTML pages by appending to strings that the caller owns. Text passes
 * through one decoder, next_char, which reads UTF-8 and falls back to Windows-1252 byte by byte;
 * its characters are then escaped for page text or for an attribute. A page is put together in a
 * fixed order: start, the caller's header content, filter box, navigation, then the end, which
 * wraps the finished sections and adds the script. Sections with grids are built from sorted
 * marked cells, under byte and cell limits whose running totals the caller carries from one
 * section to the next. The script depends on the ids, classes and data attributes written here,
 * and on summary rows standing in the same order as the sections.
 */
#include "html_page.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>

namespace report {

namespace {

// A grid of rows grows while its cells are at most this many per marked cell, or this many in all.
constexpr size_t kCellsPerMark = 6;
constexpr size_t kBlockCells = 48;

// One character of a cell: a valid UTF-8 sequence, or one byte read as Windows-1252.
struct Char {
  // For a byte read as Windows-1252 this is the code point it is shown as, so byte 0x80 has the
  // code 0x20AC.
  uint32_t code;
  // Bytes taken from the input, at least 1, so a loop that advances by it comes to an end.
  size_t length;
  bool windows_1252;
};

// The characters of Windows-1252 bytes 0x80 to 0x9F; the five bytes it leaves undefined are the
// control characters of the same number.
constexpr uint16_t kWindows1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// From 0xA0 up Windows-1252 agrees with Unicode, so those bytes keep their number (0xE9 stays
// U+00E9) and only 0x80 to 0x9F need the table. An undefined byte such as 0x81 keeps its number
// too, and append_html_text then shows it as a mark.
Char windows_1252(unsigned char byte) {
  return {byte >= 0x80 && byte < 0xA0 ? kWindows1252[byte - 0x80] : uint32_t{byte}, 1, true};
}

// Decodes the character that starts at `at`, which must be less than text.size(). Any malformed
// sequence gives back its lead byte alone as Windows-1252, so the bytes after it are read afresh:
// E9 41 becomes U+00E9 followed by the letter A.
Char next_char(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {lead, 1, false};
  size_t length = 0;
  uint32_t code = 0;
  unsigned char low = 0x80;  // the range of the second byte (no overlong forms, no surrogates)
  unsigned char high = 0xBF;
  // Leads C0 and C1 could only begin overlong forms, F5 and above would pass U+10FFFF, and 80 to
  // BF are continuation bytes without a lead; all of these fall through to the Windows-1252
  // reading.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    // After E0 a second byte below A0 would encode a value under 0x800, which has a shorter form;
    // after ED one above 9F would give a surrogate, D800 to DFFF.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    // In the same way F0 needs at least 90 to reach 0x10000, and F4 at most 8F to stay within
    // 0x10FFFF.
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return windows_1252(lead);
  }
  // A sequence cut off by the end of the text. This has to come before the loop, which reads up to
  // `length` bytes without checking the size again.
  if (text.size() - at < length) return windows_1252(lead);
  for (size_t k = 1; k < length; ++k) {
    const unsigned char next = byte(at + k);
    if (k == 1 ? (next < low || next > high) : (next < 0x80 || next > 0xBF)) return windows_1252(lead);
    // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes 0x03 << 6 | 0x29 =
    // 0xE9.
    code = code << 6 | (next & 0x3F);
  }
  return {code, length, false};
}

// Does not check its range; the codes it gets come from next_char or are constants, so they stay
// within 0x10FFFF. Example: 0x20AC takes the three-byte branch and gives E2 82 AC.
void append_utf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | code >> 18);
    out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The short names of the control bytes 0x00 to 0x1F, shown in their place (fonts rarely have
// the Control Pictures characters).
constexpr const char* kControlNames[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                           "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                           "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                           "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};

std::string number(size_t value) { return std::to_string(value); }

// Upper-case hex padded with zeros to at least `digits` places, so 0xD with 2 gives 0D. A 32-bit
// value needs at most eight digits, which fits the buffer with its terminator for the small widths
// used here.
std::string hex(uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, static_cast<unsigned>(value));
  return text;
}

// A character of a cell as page text or (in_attribute) an attribute value in double quotes: the
// markup characters as entities.
void append_escaped(std::string& out, uint32_t code, bool in_attribute) {
  // A double quote would end an attribute value but is harmless in page text, so it is escaped in
  // attributes alone.
  switch (code) {
    case '&': out += "&amp;"; break;
    case '"': out += in_attribute ? "&quot;" : "\""; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    default: append_utf8(out, code);
  }
}

// "⋯ 12 rows": left-out rows or columns as marked on the next one shown.
std::string gap(size_t count, const char* one, const char* many) {
  return "<span class=\"gap\">\u22EF " + number(count) + " " + (count == 1 ? one : many) + "</span>";
}

// A visible mark for what a cell has but a page would not show.
void append_mark(std::string& out, std::string_view title, std::string_view shown) {
  // Both strings go in unescaped, so they must already be valid HTML; the callers here pass fixed
  // words, digits and plain symbols, not cell text.
  out.append("<span class=\"m\" title=\"").append(title).append("\">").append(shown).append("</span>");
}

// Writes one middle dot per space, so that the number of spaces can be seen as well as read in the
// title.
void append_spaces(std::string& out, size_t count) {
  std::string dots;
  for (size_t i = 0; i < count; ++i) dots += "\u00B7";
  append_mark(out, count == 1 ? "space" : number(count) + " spaces", dots);
}

// The shared style in two parts: a page's own rules (its cell classes) go between them.
constexpr std::string_view kStyleTop = R"(:root{color-scheme:light;color:#212529;background:#fff;font:14px/1.45 system-ui,-apple-system,"Segoe UI",sans-serif}
body{margin:0 auto;padding:0 1rem 3rem;max-width:none}
h1{font-size:1.35rem;margin:1rem 0 .4rem;overflow-wrap:anywhere}
h2{font-size:1.1rem;margin:1.6rem 0 .4rem;overflow-wrap:anywhere}
h2 a{color:inherit}
p{margin:.3rem 0}
code,.grid th,.grid td{font-family:ui-monospace,"Cascadia Mono",Consolas,"DejaVu Sans Mono",monospace}
.wide{overflow-x:auto}
main>section{content-visibility:auto;contain-intrinsic-size:auto 40rem}
table{border-collapse:separate;border-spacing:0}
th,td{padding:2px 6px;border-right:1px solid #dee2e6;border-bottom:1px solid #dee2e6;text-align:left;vertical-align:top}
.summary th,.legend th{background:#e9ecef}
.summary td.n{text-align:right;font-variant-numeric:tabular-nums}
.grid{overflow:auto;max-height:80vh;width:fit-content;max-width:100%;border:1px solid #adb5bd;margin:.4rem 0}
.grid table{width:max-content}
.grid th,.grid td{white-space:pre;font-size:13px}
.grid .long{display:inline-block;vertical-align:top;white-space:pre-wrap;overflow-wrap:anywhere;min-width:14em;max-width:28em}
.grid thead th{white-space:pre-wrap;overflow-wrap:anywhere;max-width:20em}
.grid thead th{position:sticky;top:0;z-index:2;background:#e9ecef;border-bottom:2px solid #868e96}
.grid .rowname{position:sticky;left:0;z-index:1;background:#f1f3f5;border-right:2px solid #868e96}
.grid thead .rowname{z-index:3;background:#dee2e6;font-style:italic}
.changed{background:#fff3bf}
.added,.row-added,.column-added{background:#d3f9d8}
.removed,.row-removed,.column-removed{background:#ffe3e3}
.grid th.row-added,.grid th.column-added{background:#b2f2bb}
.grid th.row-removed,.grid th.column-removed{background:#ffc9c9}
.changed::before,.added::before,.removed::before,.row-added::before,.row-removed::before,.column-added::before,.column-removed::before{font-weight:bold;margin-right:.3em}
.changed::before{content:"~";color:#7a5d00}
.added::before,.row-added::before,.column-added::before{content:"+";color:#1b5e20}
.removed::before,.row-removed::before,.column-removed::before{content:"\2212";color:#9b1c1c}
)";

// Comes after the page's own rules, so at equal specificity these win. The hidden rule is marked
// important so that rows, grids and sections the filter hides stay hidden even if another rule
// sets their display. For print, the scroll boxes and sticky headers are undone, because a printed
// grid cannot be scrolled.
constexpr std::string_view kStyleEnd = R"(del{color:#9b1c1c;text-decoration:line-through}
ins{color:#1b5e20;text-decoration:underline}
.none{background:repeating-linear-gradient(135deg,#f1f3f5 0 3px,#fff 3px 7px)}
.later{color:#868e96;text-align:center}
.gap{display:block;color:#495057;background:#f8f9fa;font-style:italic;font-weight:normal;white-space:nowrap;border:1px dashed #868e96;padding:0 3px;margin:1px 0;font-size:12px}
.gap-rows .gap,.rowname .gap{display:inline-block;margin-right:.4em}
.m{color:#862e9c;background:#f8f0fc;outline:1px dotted #862e9c;border-radius:2px;font-style:normal;font-size:.85em;padding:0 1px;margin:0 1px}
.w{text-decoration:underline dotted #862e9c}
.cut{color:#868e96;font-style:italic}
.more{font-weight:bold}
.hit{outline:2px solid #1971c2;outline-offset:-2px}
.legend td{vertical-align:middle}
#filter{font:inherit;width:min(24em,80vw)}
[hidden]{display:none!important}
@media print{
*{-webkit-print-color-adjust:exact;print-color-adjust:exact}
.grid{max-height:none;overflow:visible;border:0}
.grid thead th,.grid .rowname{position:static}
#filter-box{display:none}
section{break-inside:auto}
}
)";

// Filters by substring, ignoring case. A match on the table's name or on a column header keeps the
// whole section; otherwise only rows whose data-row matches stay, and a grid or section with none
// left is hidden. Summary rows are paired with sections by index, so both must be written in the
// same order. Body rows inside a grid box need data-row, since their names are searched. The box
// starts hidden and is revealed at the end, so a browser without scripts does not show a dead
// control. A filter parameter in the page's address is applied on load.
constexpr std::string_view kScript = R"((function () {
  "use strict";
  var box = document.getElementById("filter");
  var status = document.getElementById("filter-status");
  var summary = document.querySelectorAll("table.summary tbody tr");
  var lower = function (text) { return text === null ? null : text.toLowerCase(); };
  var sections = Array.prototype.map.call(document.querySelectorAll("main > section"), function (section) {
    return {
      el: section,
      name: lower(section.id),
      columns: Array.prototype.map.call(section.querySelectorAll("thead th[data-column]"), function (th) {
        return { el: th, name: lower(th.getAttribute("data-column")) };
      }),
      grids: Array.prototype.map.call(section.querySelectorAll("div.grid"), function (grid) {
        return {
          el: grid,
          rows: Array.prototype.map.call(grid.querySelectorAll("tbody > tr"), function (tr) {
            return { el: tr, name: lower(tr.getAttribute("data-row")) };
          })
        };
      })
    };
  });
  function apply() {
    var text = box.value.toLowerCase();
    var shown = 0;
    sections.forEach(function (table, index) {
      var whole = text === "" || table.name.indexOf(text) >= 0;
      table.columns.forEach(function (column) {
        var hit = text !== "" && column.name.indexOf(text) >= 0;
        column.el.classList.toggle("hit", hit);
        if (hit) whole = true;
      });
      var any = whole;
      table.grids.forEach(function (grid) {
        var some = false;
        grid.rows.forEach(function (row) {
          var show = whole || row.name.indexOf(text) >= 0;
          row.el.hidden = !show;
          if (show) some = true;
        });
        grid.el.hidden = !some;
        if (some) any = true;
      });
      table.el.hidden = !any;
      if (summary[index]) summary[index].hidden = !any;
      if (any) shown += 1;
    });
    status.textContent = text === "" ? "" : shown + " of " + sections.length + " tables";
  }
  var timer = 0;
  box.addEventListener("input", function () {
    clearTimeout(timer);
    timer = setTimeout(apply, 120);
  });
  var given = /[?&]filter=([^&]*)/.exec(location.search);
  if (given) {
    try { box.value = decodeURIComponent(given[1].replace(/\+/g, " ")); } catch (e) { box.value = given[1]; }
    apply();
  }
  document.getElementById("filter-box").hidden = false;
  document.documentElement.setAttribute("data-script", "ready");
})();
)";

}  // namespace

// Appends cell bytes as page text. Spaces at either end, control characters and no-break spaces
// become visible marks, while inner spaces are written as they are. `limit` bounds the HTML
// written, not the bytes read, so a cell full of marks is cut after fewer input bytes than plain
// text.
void append_html_text(std::string& out, std::string_view bytes, bool mark_empty, size_t limit) {
  if (bytes.empty()) {
    if (mark_empty) append_mark(out, "empty", "\u2205");
    return;
  }
  // A cell of spaces alone is handled apart: it has no first or last other character, so the split
  // into leading, middle and trailing parts would not work for it.
  const size_t first = bytes.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    append_spaces(out, bytes.size());
    return;
  }
  const size_t end = bytes.find_last_not_of(' ') + 1;
  // Taken before the leading spaces are written, so that their marks count towards the limit too.
  const size_t start_size = out.size();
  if (first > 0) append_spaces(out, first);
  // True while a Windows-1252 span is open. Neighbouring bytes share one span instead of getting
  // one each, so every way out of the loop and every mark has to close it first.
  bool in_windows_1252 = false;
  const auto leave_windows_1252 = [&] {
    if (in_windows_1252) out += "</span>";
    in_windows_1252 = false;
  };
  size_t at = first;
  while (at < end) {
    // Tested between characters, so the cut falls neither inside a character nor inside a mark,
    // and the output may pass the limit by the last piece written. The count in the note is of
    // input bytes not yet read, trailing spaces included.
    if (out.size() - start_size > limit) {
      leave_windows_1252();
      out.append("<span class=\"cut\">\u2026 ").append(number(bytes.size() - at)).append(" more bytes</span>");
      return;
    }
    const Char c = next_char(bytes, at);
    at += c.length;
    // Besides the control bytes below 0x20 this takes in DEL, the range 0x80 to 0x9F and the
    // no-break space. It tests the decoded code, so byte 0x80, read as U+20AC, is ordinary text
    // here.
    const bool mark = c.code < 0x20 || (c.code >= 0x7F && c.code <= 0xA0);
    // For the bytes E9 E8 41 the first opens the span, the second stays in it, and the letter A
    // closes it before being written. A mark closes it as well, since its own title already names
    // the byte.
    if (c.windows_1252 && !mark && !in_windows_1252) {
      out += "<span class=\"w\" title=\"not UTF-8: shown as Windows-1252\">";
      in_windows_1252 = true;
    } else if ((!c.windows_1252 || mark) && in_windows_1252) {
      leave_windows_1252();
    }
    if (c.code < 0x20) {
      // Tabs and line ends are among these, so a line break inside a cell appears as a mark and
      // does not break the line of the grid.
      append_mark(out, "control byte 0x" + hex(c.code, 2), kControlNames[c.code]);
    } else if (c.code == 0x7F) {
      append_mark(out, "control byte 0x7F", "DEL");
    } else if (c.code == 0xA0) {
      append_mark(out, "no-break space", "\u237D");
    } else if (c.code > 0x7F && c.code < 0xA0) {
      // The same code can come from two inputs, and the title tells them apart: the lone byte 81
      // is named as a byte, while the valid UTF-8 pair C2 81 is named as control character U+0081.
      append_mark(out, c.windows_1252 ? "byte 0x" + hex(c.code, 2) : "control character U+" + hex(c.code, 4),
                  "\u27E8" + hex(c.code, 2) + "\u27E9");
    } else {
      append_escaped(out, c.code, false);
    }
  }
  leave_windows_1252();
  if (end < bytes.size()) append_spaces(out, bytes.size() - end);
}

// Writes the characters without the visible marks, since an attribute cannot hold elements. Bytes
// that are not UTF-8 come out as the UTF-8 of their Windows-1252 characters, which keeps the page
// valid UTF-8.
void append_html_attribute(std::string& out, std::string_view bytes) {
  for (size_t at = 0; at < bytes.size();) {
    const Char c = next_char(bytes, at);
    at += c.length;
    if (c.code == 0) {
      append_utf8(out, 0xFFFD);  // a page cannot hold the character 0
    } else if (c.code < 0x20) {
      out.append("&#").append(number(c.code)).append(";");  // kept exactly, not read as a line end
    } else {
      append_escaped(out, c.code, true);
    }
  }
}

std::string html_text(std::string_view bytes, bool mark_empty) {
  std::string out;
  append_html_text(out, bytes, mark_empty);
  return out;
}

std::string html_attribute(std::string_view bytes) {
  std::string out;
  append_html_attribute(out, bytes);
  return out;
}

// Percent-encodes the UTF-8 form of a name for a link to its section.
std::string section_link(std::string_view name) {
  // Starts from the same conversion that append_section_start uses for the id, so a name's bytes
  // that are not UTF-8 are linked by the characters they are shown as: byte E9 becomes %C3%A9.
  const std::string characters = html_attribute(name);
  std::string link = "#";
  for (const char c : characters) {
    // Without the cast a byte above 0x7F could be negative where char is signed, and hex would
    // print it as eight digits: FFFFFFC3 in place of C3.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte == '-' ||
        byte == '.' || byte == '_' || byte == '~') {
      link += c;
    } else if (c == '&') {
      // append_html_attribute escaped it; the reference stands for '&' itself
      link += "%26";
    } else {
      link += "%" + hex(byte, 2);
    }
  }
  return link;
}

// Cells are shown on one line; a long text wraps within a box of its own.
bool long_text(std::string_view text) { return text.size() > 32; }

// Leaves the header element open for the caller's own heading and text; append_filter_box closes
// it. The title is escaped here, but `generator` and `style` are inserted as they are.
void append_page_start(std::string& out, std::string_view title, std::string_view generator, std::string_view style) {
  out.append("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n");
  out.append("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n");
  out.append("<meta name=\"generator\" content=\"").append(generator).append("\">\n");
  // A title holds text only: the characters, escaped, without marks.
  out.append("<title>");
  append_html_attribute(out, title);
  out.append("</title>\n");
  out.append("<style>\n").append(kStyleTop).append(style).append(kStyleEnd).append("</style>\n</head>\n<body>\n<header>\n");
}

// Must follow the header's content, because it also ends the header. The paragraph is hidden until
// the script has run, and the script finds it and its fields by these ids.
void append_filter_box(std::string& out) {
  out.append(
      "<p id=\"filter-box\" hidden><label>Filter: <input id=\"filter\" type=\"search\" "
      "placeholder=\"table, row or column name\" autocomplete=\"off\"></label> <output id=\"filter-status\"></output>"
      "</p>\n</header>\n");
}

// `sections` must hold the finished section elements as direct children, since the script looks
// for them directly under main. The script stands after them because it collects the elements as
// soon as it is read.
void append_page_end(std::string& out, std::string_view sections) {
  out.append("<main>\n").append(sections).append("</main>\n");
  out.append("<script>\n").append(kScript).append("</script>\n</body>\n</html>\n");
}

// The class, headings and rows are inserted as HTML, so the caller escapes them. With `filtered`
// the table sits in a grid box, whose rows the script shows or hides by their data-row; otherwise
// the box just scrolls sideways.
void append_list_table(std::string& out, std::string_view table_class, std::initializer_list<std::string_view> headings,
                       std::string_view rows, bool filtered) {
  out.append(filtered ? "<div class=\"grid\" tabindex=\"0\"><table" : "<div class=\"wide\"><table");
  if (!table_class.empty()) out.append(" class=\"").append(table_class).append("\"");
  out.append(">\n<thead><tr>");
  for (const std::string_view heading : headings) out.append("<th>").append(heading).append("</th>");
  out.append("</tr></thead>\n<tbody>\n").append(rows).append("</tbody></table></div>\n");
}

// The numbers must come in the order of the headings later given to append_summary, and the rows
// in the order of the sections, which the filter script pairs with them by position.
void append_summary_row(std::string& rows, std::string_view name, std::initializer_list<size_t> numbers) {
  rows.append("<tr><td><a href=\"").append(section_link(name)).append("\">");
  append_html_text(rows, name);
  rows.append("</a></td>");
  for (const size_t value : numbers) rows.append("<td class=\"n\">").append(number(value)).append("</td>");
  rows.append("</tr>\n");
}

void append_summary(std::string& out, std::string_view heading, std::initializer_list<std::string_view> headings,
                    std::string_view rows) {
  out.append("<h2>").append(heading).append("</h2>\n");
  if (rows.empty()) {
    out.append("<p>None.</p>\n");
    return;
  }
  // The first column holds the linked table name written by append_summary_row, so its heading is
  // added here and callers pass just those of the numbers.
  std::vector<std::string_view> all = {"table"};
  all.insert(all.end(), headings.begin(), headings.end());
  out.append("<div class=\"wide\"><table class=\"summary\">\n<thead><tr>");
  for (const std::string_view h : all) out.append("<th>").append(h).append("</th>");
  out.append("</tr></thead>\n<tbody>\n").append(rows).append("</tbody></table></div>\n");
}

// The summary table and a second list under its own heading; either one says None when it is
// empty, so the reader can tell that nothing was left off. `items` are finished list items.
void append_nav(std::string& out, std::string_view summary_heading, std::initializer_list<std::string_view> headings,
                std::string_view summary_rows, std::string_view list_heading, std::string_view items) {
  out.append("<nav>\n");
  append_summary(out, summary_heading, headings, summary_rows);
  out.append("<h2>").append(list_heading).append("</h2>\n");
  if (items.empty()) {
    out.append("<p>None.</p>\n");
  } else {
    out.append("<ul>\n").append(items).append("</ul>\n");
  }
  out.append("</nav>\n");
}

// The samples repeat by hand the markup that append_mark writes, so a change to that markup or its
// titles has to be made here too.
const LegendEntry kLegendMarks = {
    "",
    "<span class=\"m\" title=\"space\">\u00B7</span> <span class=\"m\" title=\"control byte 0x0D\">CR</span> "
    "<span class=\"m\" title=\"empty\">\u2205</span>",
    "a space at the start or end of a cell, a control byte (here a carriage return), an empty value"};
const LegendEntry kLegendWindows1252 = {
    "", "<span class=\"w\" title=\"not UTF-8: shown as Windows-1252\">\u00E9</span>",
    "bytes that are not UTF-8, shown as their Windows-1252 characters"};

namespace {

// Takes a pointer and a count so that the list a caller passes and the vector built for grid pages
// go through the same code. Samples and meanings are inserted as HTML, which lets a sample contain
// markup.
void append_legend_rows(std::string& out, const LegendEntry* entries, size_t count) {
  out.append("<details class=\"legend\" open><summary>Legend</summary>\n<div class=\"wide\"><table>\n");
  for (const LegendEntry* entry = entries; entry != entries + count; ++entry) {
    out.append("<tr><td");
    if (!entry->cell_class.empty()) out.append(" class=\"").append(entry->cell_class).append("\"");
    out.append(">").append(entry->sample).append("</td><td>").append(entry->meaning).append("</td></tr>\n");
  }
  out.append("</table></div>\n</details>\n");
}

}  // namespace

void append_legend(std::string& out, std::initializer_list<LegendEntry> entries) {
  append_legend_rows(out, entries.begin(), entries.size());
}

// The page's own kinds come first, followed by the entries that pages with grids share. The
// classes none and later are styled in kStyleEnd, so their samples look as they do in a grid.
void append_legend(std::string& out, std::initializer_list<LegendEntry> kinds, const GridLegend& cells) {
  std::vector<LegendEntry> entries(kinds);
  entries.push_back({"", "plain", cells.plain});
  entries.push_back({"", "<span class=\"gap\">\u22EF 12 rows</span>",
                     "rows or columns without changes, left out (marked on the next row or column)"});
  entries.push_back({"none", "", cells.none});
  entries.push_back({"later", "\u22EF", cells.later});
  entries.push_back(kLegendMarks);
  entries.push_back(kLegendWindows1252);
  append_legend_rows(out, entries.data(), entries.size());
}

// Leaves the section open for the caller to fill and close. The heading links to the section
// itself, which gives the reader an address for this one table.
void append_section_start(std::string& out, std::string_view name) {
  const std::string link = section_link(name);
  out.append("<section id=\"");
  append_html_attribute(out, name);
  out.append("\">\n<h2><a href=\"").append(link).append("\">");
  append_html_text(out, name);
  out.append("</a></h2>\n");
}

// With a total of 2500 and 2000 shown, it says that the first 2000 are shown and that 500 more are
// where the note says. A full page is handled first and reports the total instead; when everything
// was shown nothing is written.
void append_left_out(std::string& out, const LeftOut& note, size_t total, size_t shown, bool page_full, bool cut) {
  if (page_full) {
    out.append("<p class=\"more\" data-more=\"").append(number(total)).append("\">The page is full: the ");
    out.append(number(total)).append(" ").append(note.what).append(" of this table are ").append(note.where);
    out.append(".</p>\n");
    return;
  }
  // This also keeps the subtraction below from wrapping around.
  if (shown >= total) return;
  const size_t more = total - shown;
  out.append("<p class=\"more\" data-more=\"").append(number(more)).append("\">The first ").append(number(shown));
  out.append(" ").append(note.what).append(" ").append(cut ? note.cut : "are shown").append("; ").append(number(more));
  out.append(more == 1 ? " more is " : " more are ").append(note.where).append(".</p>\n");
}

// Works in two passes: it first groups consecutive rows into blocks, then writes one grid per
// block until a limit is reached. The cells must be stored row by row, beginning at each row's
// first_cell, with ascending columns within a row; both the union of columns and the walk through
// a row rely on that order.
GridShown append_grids(std::string& section, const Grid& grid, const Budget& budget, size_t page_bytes,
                       size_t& page_cells) {
  const std::vector<GridRow>& rows = grid.rows;
  const std::vector<GridColumn>& columns = grid.columns;
  // A row stores just where its cells begin; they end where the next row's begin, or at the end of
  // the list for the last row.
  const auto row_end = [&](size_t r) { return r + 1 < rows.size() ? rows[r + 1].first_cell : grid.cells.size(); };

  // The rows go into grids of consecutive rows, each with the columns its rows mark: a row joins
  // the grid before it while the grid's cells stay within a few per marked cell, so that marks
  // scattered over a wide table do not make a grid of mostly plain cells.
  struct Block {
    size_t first_row;
    // One past the block's last row.
    size_t end_row;
    std::vector<size_t> columns;  // into `columns`, in order
  };
  std::vector<Block> blocks;
  // Marked cells in the last block so far, the one a new row may still join.
  size_t block_marks = 0;
  std::vector<size_t> merged;
  for (size_t r = 0; r < rows.size(); ++r) {
    std::vector<size_t> own;
    for (size_t k = rows[r].first_cell; k < row_end(r); ++k) own.push_back(grid.cells[k].column);
    if (!blocks.empty()) {
      Block& block = blocks.back();
      merged.clear();
      std::set_union(block.columns.begin(), block.columns.end(), own.begin(), own.end(), std::back_inserter(merged));
      // The size the grid would have with this row, since a new column adds a cell to the earlier
      // rows as well. Seven rows that each mark a different column would make 49 cells, more than
      // 48 and more than 6 × 7 = 42, so the seventh starts a new grid. Ten rows marking one same
      // column would make 10, and stay together.
      const size_t cells = (r + 1 - block.first_row) * merged.size();
      const size_t marks = block_marks + own.size();
      if (cells <= std::max(kBlockCells, kCellsPerMark * marks)) {
        block.columns.swap(merged);
        block.end_row = r + 1;
        block_marks = marks;
        continue;
      }
    }
    blocks.push_back({r, r + 1, std::move(own)});
    // `own` has been moved from by now, so the count is read from the block; for a single row its
    // columns and its marks are equal in number.
    block_marks = blocks.back().columns.size();
  }

  // Left-out rows and columns are marked in the header cell of the next one (of the last one
  // when they come after it), and the rows after the last one below the grid.
  const auto full = [&] {
    // page_bytes is the page's size before this section, so the section's current length is added
    // to it. The test runs after a body cell is written, so a limit can be passed by that cell and
    // the closing tags.
    return section.size() > budget.section_bytes || page_bytes + section.size() > budget.page_bytes ||
           page_cells > budget.page_cells;
  };
  GridShown shown;
  // The row number that would come next if none were left out. It carries on from one grid to the
  // next, unlike next_order, because the grids divide up the rows while each grid begins its
  // columns anew.
  size_t next_row_order = 0;
  for (const Block& block : blocks) {
    if (shown.cut) break;
    section.append("<div class=\"grid\" tabindex=\"0\"><table>\n<thead><tr><th class=\"rowname\">row</th>");
    size_t next_order = 0;
    for (size_t b = 0; b < block.columns.size(); ++b) {
      const GridColumn& column = columns[block.columns[b]];
      section.append("<th");
      if (!column.mark.empty()) section.append(" class=\"").append(column.mark).append("\"");
      section.append(" data-column=\"");
      append_html_attribute(section, column.header);
      section.append("\">");
      // If the last column written had order 2, next_order is 3, and a column of order 7 announces
      // 4 columns left out before it.
      if (column.order > next_order) section.append(gap(column.order - next_order, "column", "columns"));
      append_html_text(section, column.header, true);
      next_order = column.order + 1;
      // Columns after the last one shown have no later header to carry their note, so it goes into
      // this one.
      if (b + 1 == block.columns.size() && next_order < grid.total_columns) {
        section.append(gap(grid.total_columns - next_order, "column", "columns"));
      }
      section.append("</th>");
      ++page_cells;
    }
    section.append("</tr></thead>\n<tbody>\n");
    // After a cut the loops stop, but the row, the table and the box are still closed below, so
    // the page stays well formed.
    for (size_t r = block.first_row; r < block.end_row && !shown.cut; ++r) {
      const GridRow& row = rows[r];
      const std::string row_attribute = html_attribute(row.name);
      section.append("<tr data-row=\"").append(row_attribute).append("\"><th class=\"rowname");
      if (!row.mark.empty()) section.append(" ").append(row.mark);
      section.append("\">");
      if (row.order > next_row_order) section.append(gap(row.order - next_row_order, "row", "rows"));
      next_row_order = row.order + 1;
      append_html_text(section, row.name, true);
      section.append("</th>");
      ++page_cells;
      // `k` steps through the row's marked cells while the loop steps through the block's columns.
      // The block holds every column the row marks, both in ascending order, so one pass meets
      // them all.
      size_t k = row.first_cell;
      const size_t end = row_end(r);
      for (const size_t c : block.columns) {
        ++page_cells;
        if (k < end && grid.cells[k].column == c) {
          section.append("<td class=\"").append(grid.cells[k].kind).append("\" data-row=\"").append(row_attribute);
          section.append("\" data-column=\"");
          append_html_attribute(section, columns[c].header);
          section.append("\">");
          // `marked` fills a td that is opened and closed here, while `unmarked` is given no td
          // and has to write its own. `k` advances here alone, once its column has been reached.
          grid.marked(section, r, k++);
          section.append("</td>");
          ++shown.cells;
        } else {
          grid.unmarked(section, r, c);
        }
        if (full()) {
          shown.cut = true;
          break;
        }
      }
      section.append("</tr>\n");
    }
    section.append("</tbody></table></div>\n");
  }
  // The remaining rows may be called left out only when the grid was not cut and all_cells is set;
  // after a cut some of them may hold marked cells, which append_left_out reports instead.
  if (!shown.cut && grid.all_cells && next_row_order < grid.total_rows) {
    section.append("<p class=\"gap-rows\">").append(gap(grid.total_rows - next_row_order, "row", "rows")).append(
        "</p>\n");
  }
  return shown;
}

// The length is measured in bytes, so a text of 32 bytes stays on one line and one of 33 gets the
// wrapping box.
void append_plain_cell(std::string& out, std::string_view text) {
  if (long_text(text)) {
    out.append("<td><span class=\"long\">");
    append_html_text(out, text);
    out.append("</span></td>");
  } else {
    out.append("<td>");
    append_html_text(out, text);
    out.append("</td>");
  }
}

// Adds one complete section in one of three forms: the note alone when the page is full, the
// `empty` text when there are no rows, or the grids followed by a note on what they leave out.
// page_bytes must not include this section, as append_grids adds its length itself.
GridShown append_grid_section(std::string& sections, std::string_view name, std::string_view counts, const Grid& grid,
                              const LeftOut& note, size_t total, bool page_full, std::string_view empty,
                              const Budget& budget, size_t page_bytes, size_t& page_cells) {
  // Built in a string of its own so that its size can be held against the limit for one section.
  std::string section;
  append_section_start(section, name);
  section.append("<p>").append(counts).append("</p>\n");
  GridShown shown;
  if (page_full) {
    append_left_out(section, note, total, 0, true, false);
  } else if (grid.rows.empty()) {
    section.append("<p>").append(empty).append("</p>\n");
  } else {
    shown = append_grids(section, grid, budget, page_bytes, page_cells);
    append_left_out(section, note, total, shown.cells, false, shown.cut);
  }
  sections.append(section).append(kSectionEnd);
  return shown;
}

}  // namespace report
