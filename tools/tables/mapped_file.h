// A large table file mapped into memory read-only instead of read into memory of the program's
// own: its pages are the system's file cache, so that nothing is copied and no fresh page is
// faulted in (for a table of 25 MB that was most of a companion's time).
//
// A file mapped can change under the program. On Windows it cannot: the file is opened without
// sharing it for writing (a file another program has open for writing is not mapped but read),
// and Windows refuses to cut short a file while a view of it is mapped. On POSIX systems another
// program may rewrite or cut short a file at any time; a page past its new end then raises
// SIGBUS. The program takes that signal for the mapped ranges (MappedFile::cut_short): the pages
// from the fault to the end of the mapping are replaced by pages of zeros, the mapping is marked
// cut short and the program goes on; it asks `unchanged` once it is done with the bytes (also
// the file's size and modification and change times, which tell a rewrite in place that raised
// no signal) and then fails the table as one it could not read, through its ordinary error path,
// which removes its temporaries and writes nothing. A fault anywhere else goes to the handler
// that was there before (or to the default action).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace table_text {

class MappedFile {
 public:
  // Files smaller than this are read: mapping and unmapping them costs more than a copy.
  static constexpr size_t kLeastBytes = size_t{256} << 10;

  MappedFile() = default;
  ~MappedFile() { unmap(); }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Maps a regular file of at least `least_bytes` bytes (what was mapped before is unmapped
  // first). False, with nothing mapped, when the file is smaller, empty, not a regular file
  // (a pipe, a device), cannot be opened so, or the system does not map it: the caller reads it.
  bool map(const std::filesystem::path& path, size_t least_bytes = kLeastBytes);
  void unmap();

  bool mapped() const { return data_ != nullptr; }
  std::string_view view() const { return {data_, size_}; }

  // Whether the bytes mapped are still the file's: false once a page was found cut short, or
  // when the file's size or times have changed since it was mapped.
  bool unchanged() const;

 private:
  const char* data_ = nullptr;
  size_t size_ = 0;
#if defined(_WIN32)
  void* file_ = nullptr;  // the file's handle, kept open (and so unshared for writing) while mapped
#else
  int descriptor_ = -1;  // kept open while mapped, for `unchanged`
  size_t slot_ = 0;      // the range's slot in the signal handler's list
  int64_t modified_[2] = {0, 0};  // seconds and nanoseconds
  int64_t changed_[2] = {0, 0};
#endif
};

}  // namespace table_text
