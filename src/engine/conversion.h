// The conversion engine: turns one compiled table (name.bin: a 32-bit record count, then
// fixed-size records) into one text table (name.txt) shaped by the template of the same name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/registry.h"
#include "engine/table.h"

// Converts one table. Returns 1 once the head has been read and the rows processed (even when
// some rows failed), 0 when a file cannot be opened or read, the header line is malformed, the
// head is missing, the output file would overwrite the template or the .bin, or the output
// cannot be written whole (an earlier output file then stays as it was). The template and the
// .bin are found in their folders whatever their capitalisation; bin_file, when given, is the
// .bin to read instead (the joined level file).
int convert_table(const RunDirs& dirs, std::string_view table_name, int32_t record_size, const Layout& layout,
                  const TableCallbacks* callbacks, std::string_view bin_file = {});

// While phase1_tables_held() (base/registry.h), convert_table keeps the table it converted in
// memory (and its inputs, for the phase 5 that reads them again) instead of writing it; a later
// convert_table that writes the same file replaces it. write_held_tables writes, whole as any
// output, the tables of a module still kept once its turn is over (its phase 5 did not write
// them: it failed, or never ran) and drops its kept inputs; false when a file could not be
// written (reported). forget_held_tables drops everything kept, writing nothing.
bool write_held_tables(int module);
void forget_held_tables();
// How many tables were held, and how many of them written after all, since the program started.
struct HeldTableCounts {
  size_t kept = 0;
  size_t written = 0;
};
HeldTableCounts held_table_counts();

// One table's inputs already in memory; the paths only name the files in messages.
struct TableText {
  std::string_view table_name;
  std::string_view template_text;
  std::string_view bin_bytes;
  std::string template_path;
  std::string bin_path;
  int32_t record_size;
};

// The conversion itself: builds the output text from the template and the .bin bytes. Same
// results and messages as convert_table; out holds the text to write when it returns 1.
int convert_table_text(const TableText& input, const Layout& layout, const TableCallbacks* callbacks,
                       std::string& out);

// The conversion as a held table makes it: the rows walked with every callback called and its
// cells recorded (with the log of convert_table_text), then the text made from the recording.
// The same result, log and text as convert_table_text.
int convert_table_text_in_two_walks(const TableText& input, const Layout& layout, const TableCallbacks* callbacks,
                                    std::string& out);

// Reads a template's text as the engine expects it: a leading UTF-8 byte-order mark is dropped,
// every "\n" not preceded by "\r" is read as "\r\n" (each with one note in the log naming
// path), and a last line without a line end gets "\r\n".
void read_template_as_crlf(std::string& text, const std::string& path);

// The header check: warns about header cells the layout and the name lists do not know.
// Returns 0 (after an error report) when a header cell is not followed by a tab or "\r".
int check_header(std::string_view header_copy, const Layout& layout, const TableCallbacks* callbacks);
