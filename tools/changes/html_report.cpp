#include "html_report.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>

namespace changes {

namespace {

// One character of a cell: a valid UTF-8 sequence, or one byte read as Windows-1252.
struct Char {
  uint32_t code;
  size_t length;
  bool windows_1252;
};

// The characters of Windows-1252 bytes 0x80 to 0x9F; the five bytes it leaves undefined are the
// control characters of the same number.
constexpr uint16_t kWindows1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

Char windows_1252(unsigned char byte) {
  return {byte >= 0x80 && byte < 0xA0 ? kWindows1252[byte - 0x80] : uint32_t{byte}, 1, true};
}

Char next_char(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {lead, 1, false};
  size_t length = 0;
  uint32_t code = 0;
  unsigned char low = 0x80;  // the range of the second byte (no overlong forms, no surrogates)
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return windows_1252(lead);
  }
  if (text.size() - at < length) return windows_1252(lead);
  for (size_t k = 1; k < length; ++k) {
    const unsigned char next = byte(at + k);
    if (k == 1 ? (next < low || next > high) : (next < 0x80 || next > 0xBF)) return windows_1252(lead);
    code = code << 6 | (next & 0x3F);
  }
  return {code, length, false};
}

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

std::string hex(uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, static_cast<unsigned>(value));
  return text;
}

// A visible mark for what a cell has but a page would not show.
// A character of a cell as page text or (in_attribute) an attribute value in double quotes: the
// markup characters as entities.
void append_escaped(std::string& out, uint32_t code, bool in_attribute) {
  switch (code) {
    case '&': out += "&amp;"; break;
    case '"': out += in_attribute ? "&quot;" : "\""; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    default: append_utf8(out, code);
  }
}

void append_mark(std::string& out, std::string_view title, std::string_view shown) {
  out.append("<span class=\"m\" title=\"").append(title).append("\">").append(shown).append("</span>");
}

void append_spaces(std::string& out, size_t count) {
  std::string dots;
  for (size_t i = 0; i < count; ++i) dots += "\u00B7";
  append_mark(out, count == 1 ? "space" : number(count) + " spaces", dots);
}

// Percent-encodes the UTF-8 form of a name for a link to its section.
std::string fragment(std::string_view name) {
  std::string characters;
  append_html_attribute(characters, name);
  std::string link = "#";
  for (const char c : characters) {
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

std::string text_of(std::string_view bytes, bool mark_empty = false) {
  std::string out;
  append_html_text(out, bytes, mark_empty);
  return out;
}

std::string attribute_of(std::string_view bytes) {
  std::string out;
  append_html_attribute(out, bytes);
  return out;
}

std::string counts_text(const Counts& counts) {
  // The console line without the table's name.
  const std::string line = table_line("", counts);
  return line.substr(2);
}

std::string_view cell(const Table& table, size_t row, size_t column) {
  if (row == kAbsent || column == kAbsent) return {};
  const auto cells = table.row(row);
  return column < cells.size() ? cells[column] : std::string_view();
}

// Cells are shown on one line; a long text wraps within a box of its own.
bool long_text(std::string_view text) { return text.size() > 32; }

std::string gap_text(size_t count, const char* one, const char* many) {
  return "\u22EF " + number(count) + " " + (count == 1 ? one : many);
}

constexpr std::string_view kStyle = R"(:root{color-scheme:light;color:#212529;background:#fff;font:14px/1.45 system-ui,-apple-system,"Segoe UI",sans-serif}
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
del{color:#9b1c1c;text-decoration:line-through}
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

void append_html_text(std::string& out, std::string_view bytes, bool mark_empty, size_t limit) {
  if (bytes.empty()) {
    if (mark_empty) append_mark(out, "empty", "\u2205");
    return;
  }
  const size_t first = bytes.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    append_spaces(out, bytes.size());
    return;
  }
  const size_t end = bytes.find_last_not_of(' ') + 1;
  const size_t start_size = out.size();
  if (first > 0) append_spaces(out, first);
  bool in_windows_1252 = false;
  const auto leave_windows_1252 = [&] {
    if (in_windows_1252) out += "</span>";
    in_windows_1252 = false;
  };
  size_t at = first;
  while (at < end) {
    if (out.size() - start_size > limit) {
      leave_windows_1252();
      out.append("<span class=\"cut\">\u2026 ").append(number(bytes.size() - at)).append(" more bytes</span>");
      return;
    }
    const Char c = next_char(bytes, at);
    at += c.length;
    const bool mark = c.code < 0x20 || (c.code >= 0x7F && c.code <= 0xA0);
    if (c.windows_1252 && !mark && !in_windows_1252) {
      out += "<span class=\"w\" title=\"not UTF-8: shown as Windows-1252\">";
      in_windows_1252 = true;
    } else if ((!c.windows_1252 || mark) && in_windows_1252) {
      leave_windows_1252();
    }
    if (c.code < 0x20) {
      append_mark(out, "control byte 0x" + hex(c.code, 2), kControlNames[c.code]);
    } else if (c.code == 0x7F) {
      append_mark(out, "control byte 0x7F", "DEL");
    } else if (c.code == 0xA0) {
      append_mark(out, "no-break space", "\u237D");
    } else if (c.code > 0x7F && c.code < 0xA0) {
      append_mark(out, c.windows_1252 ? "byte 0x" + hex(c.code, 2) : "control character U+" + hex(c.code, 4),
                  "\u27E8" + hex(c.code, 2) + "\u27E9");
    } else {
      append_escaped(out, c.code, false);
    }
  }
  leave_windows_1252();
  if (end < bytes.size()) append_spaces(out, bytes.size() - end);
}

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

HtmlReport::HtmlReport(std::string_view before_dir, std::string_view after_dir, std::string_view changes_file)
    : before_dir_(before_dir), after_dir_(after_dir), changes_file_(changes_file),
      visitor_([this](const Change& change) { keep(change); }) {}

void HtmlReport::keep(const Change& change) {
  if (changes_.size() >= kReportChangesShown) return;
  if (rows_.empty() || rows_.back().order != change.row_order) {
    rows_.push_back({std::string(change.row_name), change.before_row, change.after_row, change.row_order,
                     changes_.size()});
  }
  changes_.push_back({change.column, change.before, change.after, change.before_column, change.after_column,
                      change.column_order});
}

void HtmlReport::add_only(std::string_view folder, std::string_view name) {
  only_.append("<li>only in <code>").append(text_of(folder)).append("</code>: ").append(text_of(name)).append(
      "</li>\n");
}

void HtmlReport::add_table(std::string_view name, const Table& before, const Table& after, const Counts& counts) {
  struct Forget {
    HtmlReport& report;
    ~Forget() {
      report.rows_.clear();
      report.changes_.clear();
    }
  } forget{*this};
  if (!counts.any()) return;

  const std::string id = attribute_of(name);
  const std::string link = fragment(name);
  const std::string shown_name = text_of(name);
  summary_.append("<tr><td><a href=\"").append(link).append("\">").append(shown_name).append("</a></td>");
  for (const size_t value : {counts.cells, counts.rows_changed, counts.rows_added, counts.rows_removed,
                             counts.columns_added, counts.columns_removed}) {
    summary_.append("<td class=\"n\">").append(number(value)).append("</td>");
  }
  summary_.append("</tr>\n");

  std::string section;
  section.append("<section id=\"").append(id).append("\">\n<h2><a href=\"").append(link).append("\">");
  section.append(shown_name).append("</a></h2>\n<p>").append(counts_text(counts)).append("</p>\n");
  const std::string in_changes_file = " in <code>" + text_of(changes_file_) + "</code>";
  if (page_bytes() >= kReportPageBytes || page_cells_ >= kReportPageCells) {
    section.append("<p class=\"more\" data-more=\"").append(number(counts.cells)).append("\">The page is full: the ");
    section.append(number(counts.cells)).append(" changes of this table are").append(in_changes_file).append(
        ".</p>\n</section>\n");
    sections_ += section;
    return;
  }
  if (changes_.empty()) {
    section.append("<p>No cell changed: the rows and columns added or removed are empty.</p>\n</section>\n");
    sections_ += section;
    return;
  }

  // The columns with a change, in the changes file's order.
  struct Column {
    size_t order;
    size_t before_column;
    size_t after_column;
    std::string_view header;
  };
  std::vector<Column> columns;
  columns.reserve(changes_.size());
  for (const KeptChange& change : changes_) {
    columns.push_back({change.column_order, change.before_column, change.after_column, change.column});
  }
  std::sort(columns.begin(), columns.end(), [](const Column& a, const Column& b) { return a.order < b.order; });
  columns.erase(std::unique(columns.begin(), columns.end(),
                            [](const Column& a, const Column& b) { return a.order == b.order; }),
                columns.end());
  const auto column_index = [&](size_t order) {
    return static_cast<size_t>(
        std::lower_bound(columns.begin(), columns.end(), order, [](const Column& c, size_t o) { return c.order < o; }) -
        columns.begin());
  };
  const size_t total_columns = after.header.size() + counts.columns_removed;
  const size_t total_rows = after.rows() + counts.rows_removed;
  const bool all_kept = changes_.size() == counts.cells;
  const auto row_end = [&](size_t r) { return r + 1 < rows_.size() ? rows_[r + 1].first_change : changes_.size(); };

  // The rows go into grids of consecutive rows, each with the columns its rows change: a row
  // joins the grid before it while the grid's cells stay within a few per change, so that
  // changes scattered over a wide table do not make a grid of mostly unchanged cells.
  struct Block {
    size_t first_row;
    size_t end_row;
    std::vector<size_t> columns;  // into `columns`, in order
  };
  std::vector<Block> blocks;
  size_t block_changes = 0;
  std::vector<size_t> merged;
  for (size_t r = 0; r < rows_.size(); ++r) {
    std::vector<size_t> own;
    for (size_t k = rows_[r].first_change; k < row_end(r); ++k) own.push_back(column_index(changes_[k].column_order));
    if (!blocks.empty()) {
      Block& block = blocks.back();
      merged.clear();
      std::set_union(block.columns.begin(), block.columns.end(), own.begin(), own.end(), std::back_inserter(merged));
      const size_t cells = (r + 1 - block.first_row) * merged.size();
      const size_t changes = block_changes + own.size();
      if (cells <= std::max(kReportBlockCells, kReportCellsPerChange * changes)) {
        block.columns.swap(merged);
        block.end_row = r + 1;
        block_changes = changes;
        continue;
      }
    }
    blocks.push_back({r, r + 1, std::move(own)});
    block_changes = blocks.back().columns.size();
  }

  // Left-out rows and columns are marked in the header cell of the next one (of the last one
  // when they come after it), and the rows after the last one below the grid.
  const auto gap = [](size_t count, const char* one, const char* many) {
    return "<span class=\"gap\">" + gap_text(count, one, many) + "</span>";
  };
  const auto full = [&] {
    return section.size() > kReportSectionBytes || page_bytes() + section.size() > kReportPageBytes ||
           page_cells_ > kReportPageCells;
  };
  size_t shown = 0;
  bool cut = false;
  size_t next_row_order = 0;
  for (const Block& block : blocks) {
    if (cut) break;
    section.append("<div class=\"grid\" tabindex=\"0\"><table>\n<thead><tr><th class=\"rowname\">row</th>");
    size_t next_order = 0;
    for (size_t b = 0; b < block.columns.size(); ++b) {
      const Column& column = columns[block.columns[b]];
      section.append("<th");
      if (column.before_column == kAbsent) section.append(" class=\"column-added\"");
      if (column.after_column == kAbsent) section.append(" class=\"column-removed\"");
      section.append(" data-column=\"").append(attribute_of(column.header)).append("\">");
      if (column.order > next_order) section.append(gap(column.order - next_order, "column", "columns"));
      section.append(text_of(column.header, true));
      next_order = column.order + 1;
      if (b + 1 == block.columns.size() && next_order < total_columns) {
        section.append(gap(total_columns - next_order, "column", "columns"));
      }
      section.append("</th>");
      ++page_cells_;
    }
    section.append("</tr></thead>\n<tbody>\n");
    for (size_t r = block.first_row; r < block.end_row && !cut; ++r) {
      const KeptRow& row = rows_[r];
      const std::string row_attribute = attribute_of(row.name);
      section.append("<tr data-row=\"").append(row_attribute).append("\"><th class=\"rowname");
      if (row.before_row == kAbsent) section.append(" row-added");
      if (row.after_row == kAbsent) section.append(" row-removed");
      section.append("\">");
      if (row.order > next_row_order) section.append(gap(row.order - next_row_order, "row", "rows"));
      next_row_order = row.order + 1;
      section.append(text_of(row.name, true)).append("</th>");
      ++page_cells_;
      size_t k = row.first_change;
      const size_t end = row_end(r);
      for (const size_t c : block.columns) {
        const Column& column = columns[c];
        ++page_cells_;
        if (k < end && changes_[k].column_order == column.order) {
          const KeptChange& change = changes_[k++];
          const char* kind = "changed";
          if (row.before_row == kAbsent || change.before_column == kAbsent) kind = "added";
          if (row.after_row == kAbsent || change.after_column == kAbsent) kind = "removed";
          section.append("<td class=\"").append(kind).append("\" data-row=\"").append(row_attribute);
          section.append("\" data-column=\"").append(attribute_of(change.column)).append("\">");
          if (kind[0] != 'a') {
            section.append(long_text(change.before) ? "<del class=\"long\">" : "<del>");
            section.append(text_of(change.before, true)).append("</del>");
          }
          if (kind[0] == 'c') section.append(" \u2192 ");
          if (kind[0] != 'r') {
            section.append(long_text(change.after) ? "<ins class=\"long\">" : "<ins>");
            section.append(text_of(change.after, true)).append("</ins>");
          }
          section.append("</td>");
          ++shown;
        } else {
          const std::string_view before_cell = cell(before, row.before_row, column.before_column);
          const std::string_view after_cell = cell(after, row.after_row, column.after_column);
          const bool exists = (row.after_row != kAbsent && column.after_column != kAbsent) ||
                              (row.before_row != kAbsent && column.before_column != kAbsent);
          if (before_cell != after_cell) {
            // A change past those the section shows.
            section.append("<td class=\"later\" title=\"in the changes file\">\u22EF</td>");
          } else if (!exists) {
            section.append("<td class=\"none\" title=\"in neither table\"></td>");
          } else {
            if (long_text(after_cell)) {
              section.append("<td><span class=\"long\">").append(text_of(after_cell)).append("</span></td>");
            } else {
              section.append("<td>").append(text_of(after_cell)).append("</td>");
            }
          }
        }
        if (full()) {
          cut = true;
          break;
        }
      }
      section.append("</tr>\n");
    }
    section.append("</tbody></table></div>\n");
  }
  if (!cut && all_kept && next_row_order < total_rows) {
    section.append("<p class=\"gap-rows\">").append(gap(total_rows - next_row_order, "row", "rows")).append("</p>\n");
  }
  if (shown < counts.cells) {
    const size_t more = counts.cells - shown;
    section.append("<p class=\"more\" data-more=\"").append(number(more)).append("\">");
    if (cut) {
      section.append("The first ").append(number(shown)).append(" changes fill this section; ");
    } else {
      section.append("The first ").append(number(shown)).append(" changes are shown; ");
    }
    section.append(number(more)).append(more == 1 ? " more is" : " more are").append(in_changes_file).append(
        ".</p>\n");
  }
  section.append("</section>\n");
  sections_ += section;
}

std::string HtmlReport::page(size_t tables_changed, size_t tables_compared, size_t only_in_one,
                             const Counts& total) const {
  const std::string before = text_of(before_dir_);
  const std::string after = text_of(after_dir_);
  std::string page;
  page.reserve(page_bytes() + 16384);
  page.append("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n");
  page.append("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n");
  page.append("<meta name=\"generator\" content=\"txtrebuild-changes\">\n");
  // A title holds text only: the folders' characters, escaped, without marks.
  page.append("<title>Changes: ").append(attribute_of(before_dir_)).append(" \u2192 ").append(attribute_of(after_dir_));
  page.append("</title>\n");
  page.append("<style>\n").append(kStyle).append("</style>\n</head>\n<body>\n<header>\n");
  page.append("<h1>Changes from <code>").append(before).append("</code> to <code>").append(after).append(
      "</code></h1>\n");
  page.append("<p class=\"totals\">").append(text_of(total_line(tables_changed, tables_compared, only_in_one, total)));
  page.append("</p>\n<p>Every change is a line of <code>").append(text_of(changes_file_)).append("</code>.</p>\n");
  page.append(
      "<p id=\"filter-box\" hidden><label>Filter: <input id=\"filter\" type=\"search\" "
      "placeholder=\"table, row or column name\" autocomplete=\"off\"></label> <output id=\"filter-status\"></output>"
      "</p>\n</header>\n");

  page.append("<nav>\n<h2>Tables with changes</h2>\n");
  if (summary_.empty()) {
    page.append("<p>None.</p>\n");
  } else {
    page.append(
        "<div class=\"wide\"><table class=\"summary\">\n<thead><tr><th>table</th><th>cells changed</th>"
        "<th>rows changed</th><th>rows added</th><th>rows removed</th><th>columns added</th>"
        "<th>columns removed</th></tr></thead>\n<tbody>\n");
    page.append(summary_).append("</tbody></table></div>\n");
  }
  page.append("<h2>Tables in one folder only</h2>\n");
  if (only_.empty()) {
    page.append("<p>None.</p>\n");
  } else {
    page.append("<ul>\n").append(only_).append("</ul>\n");
  }
  page.append("</nav>\n");

  page.append(
      "<details class=\"legend\" open><summary>Legend</summary>\n<div class=\"wide\"><table>\n"
      "<tr><td><span class=\"changed\"><del>5</del> \u2192 <ins>6</ins></span></td>"
      "<td>changed cell: the value before, struck through, and the value after</td></tr>\n"
      "<tr><td><span class=\"added\"><ins>new</ins></span></td><td>added: a cell of a row or column found only after</td>"
      "</tr>\n"
      "<tr><td><span class=\"removed\"><del>old</del></span></td><td>removed: a cell of a row or column found only before"
      "</td></tr>\n"
      "<tr><td><span class=\"row-added\">row</span> <span class=\"row-removed\">row</span></td>"
      "<td>a row or column found only after (+) or only before (\u2212)</td></tr>\n"
      "<tr><td>plain</td><td>unchanged cell of a shown row and column</td></tr>\n"
      "<tr><td><span class=\"gap\">\u22EF 12 rows</span></td><td>rows or columns without changes, left out (marked "
      "on the next row or column)</td></tr>\n"
      "<tr><td class=\"none\"></td><td>a cell in neither table (a row only after, a column only before, or the "
      "other way round)</td></tr>\n"
      "<tr><td class=\"later\">\u22EF</td><td>a change past those the section shows</td></tr>\n"
      "<tr><td><span class=\"m\" title=\"space\">\u00B7</span> <span class=\"m\" title=\"control byte 0x0D\">"
      "CR</span> <span class=\"m\" title=\"empty\">\u2205</span></td><td>a space at the start or end of a "
      "cell, a control byte (here a carriage return), an empty value</td></tr>\n"
      "<tr><td><span class=\"w\" title=\"not UTF-8: shown as Windows-1252\">\u00E9</span></td><td>bytes that are "
      "not UTF-8, shown as their Windows-1252 characters</td></tr>\n"
      "</table></div>\n</details>\n");

  page.append("<main>\n").append(sections_).append("</main>\n");
  page.append("<script>\n").append(kScript).append("</script>\n</body>\n</html>\n");
  return page;
}

}  // namespace changes
