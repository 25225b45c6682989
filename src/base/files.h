// File access shared by the whole program and its companion tools: whole-file reads, ASCII
// case-insensitive names, input files found in a folder whatever their capitalisation, and
// output files that are written whole or not at all.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace release {
class Journal;
}

namespace files {

namespace fs = std::filesystem;

// The whole file, or nothing when it cannot be opened or read.
std::optional<std::string> read_file(const fs::path& path);

// ASCII case folding: only the letters A-Z are changed.
char ascii_lower(char c);
std::string ascii_lower(std::string_view text);
bool ascii_iequal(std::string_view a, std::string_view b);

// The path of the input file `name` in folder `dir`: the entry of exactly that name when there
// is one, otherwise the entry whose name equals it ignoring ASCII case (the first of them in
// byte order of their names when there are several), otherwise dir / name. A folder is listed
// once and remembered until forget_input_folders().
fs::path find_input(const fs::path& dir, std::string_view name);
void forget_input_folders();

// An output file written whole or not at all. While the thread's journal records the run
// (base/release.h) the operations are recorded, to be performed in order, and succeed for now.
// open() creates a temporary file beside the final
// one; commit() writes the bytes, flushes, closes and renames the temporary over the final name
// (replacing an earlier file). On any failure, and when the object is destroyed without a
// commit, the temporary is removed and an earlier file of the final name stays as it was.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool open(const fs::path& final_path);
  // open() with the temporary's number given (taken in the order of the run when its journal
  // was released): false when that name is taken too.
  bool open_numbered(const fs::path& final_path, unsigned serial);
  // Whether open(final_path) would succeed, without keeping a temporary: the first time for a
  // folder (in a run, see forget_input_folders) it creates and removes one, later it answers
  // from what it found then. For a table that is converted now but written later.
  static bool can_open(const fs::path& final_path);
  bool is_open() const { return file_ != nullptr || deferred_ >= 0; }
  // Appends bytes to the temporary (for files assembled in pieces); false once a write failed.
  bool append(std::string_view bytes);
  // Appends the bytes, then finishes the file; false when any step failed.
  bool commit(std::string_view bytes = {});
  // Removes the temporary without touching the final file.
  void discard();
  const fs::path& final_path() const { return final_; }

 private:
  bool create(const fs::path& final_path, unsigned& serial, int attempts);
  std::FILE* file_ = nullptr;
  int deferred_ = -1;  // while a journal records the run: the file's number in it
  release::Journal* journal_ = nullptr;
  fs::path final_;
  fs::path temporary_;
  bool failed_ = false;
};

// The number the next temporary's name is made with (the driver sets it back when it does
// again work whose temporaries it had already made and removed).
unsigned temporary_serial();
void set_temporary_serial(unsigned serial);

// Writes a whole file through an OutputFile; false on any failure (nothing changed then).
bool write_file_whole(const fs::path& path, std::string_view bytes);

// The run's private scratch folder under the system's temporary folder, made on first use (an
// empty path when it cannot be made). remove_scratch_folder() removes it with everything in
// it; it is also removed when the program exits.
fs::path scratch_folder();
void remove_scratch_folder();

// Registers what an interrupt removes (the open files' temporaries, the scratch folder) now,
// as their first use would: before another thread opens files.
void add_interrupt_cleanups();

}  // namespace files
