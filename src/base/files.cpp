#include "base/files.h"

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <mutex>
#include <system_error>
#include <vector>

#include "base/interrupt.h"
#include "base/release.h"

#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace files {

std::optional<std::string> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // Read whole into the string when the size is known (a character at a time costs more than
  // converting a large table), then in blocks for whatever the file still holds.
  std::string content;
  std::error_code error;
  const auto size = fs::file_size(path, error);
  if (!error && size > 0) {
    content.resize(static_cast<size_t>(size));
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    content.resize(static_cast<size_t>(in.gcount()));
    if (in.bad()) return std::nullopt;
    if (!in || in.peek() == std::ifstream::traits_type::eof()) return content;
  }
  std::string block(1 << 16, '\0');
  while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
    content.append(block, 0, static_cast<size_t>(in.gcount()));
  }
  if (in.bad()) return std::nullopt;
  return content;
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = ascii_lower(c);
  return lower;
}

bool ascii_iequal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

namespace {

// Each folder's entries by lower-cased name: the first entry in byte order of its name.
using FolderIndex = std::map<std::string, std::string>;

std::map<std::string, FolderIndex>& folders() {
  static std::map<std::string, FolderIndex> listed;
  return listed;
}

// The folder index and the writable folders are read by the workers of a run too.
std::mutex g_folders_mutex;

const FolderIndex& folder_index(const fs::path& dir) {
  auto& listed = folders();
  const std::string key = dir.string();
  if (auto found = listed.find(key); found != listed.end()) return found->second;
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  FolderIndex index;
  for (const std::string& name : names) index.emplace(ascii_lower(name), name);
  return listed.emplace(key, std::move(index)).first->second;
}

unsigned g_temporary_serial = 0;  // names temporaries and scratch folders apart

int process_id() {
#ifdef _WIN32
  return _getpid();
#else
  return static_cast<int>(getpid());
#endif
}

// Creates a new file that did not exist, with the permissions a plainly created file gets.
std::FILE* create_new_file(const fs::path& path) {
#ifdef _WIN32
  const int fd = _wopen(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (fd < 0) return nullptr;
  std::FILE* file = _fdopen(fd, "wb");
  if (file == nullptr) _close(fd);
#else
  const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) ::close(fd);
#endif
  return file;
}

// Renames from over to, replacing an existing file of that name.
bool replace_file(const fs::path& from, const fs::path& to) {
#ifdef _WIN32
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
  // The earlier file is unlinked first: renaming over a file makes ext4 (and others with
  // delayed allocation) start writing the new one to disk inside the rename, about a twentieth
  // of a large run. Nothing runs between the two (an interrupt is taken before or after both);
  // a name that cannot be unlinked (a folder) is left to the rename to refuse.
  ::unlink(to.c_str());
  return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

}  // namespace

fs::path find_input(const fs::path& dir, std::string_view name) {
  const fs::path exact = dir / fs::path(std::string(name));
  std::error_code error;
  if (fs::exists(exact, error)) return exact;
  const std::lock_guard lock(g_folders_mutex);
  const FolderIndex& index = folder_index(dir);
  if (auto found = index.find(ascii_lower(name)); found != index.end()) return dir / fs::path(found->second);
  return exact;
}

namespace {

// The output folders in which a temporary could be created.
std::vector<fs::path>& writable_folders() {
  static std::vector<fs::path> found;
  return found;
}

}  // namespace

void forget_input_folders() {
  const std::lock_guard lock(g_folders_mutex);
  folders().clear();
  writable_folders().clear();
}

namespace {

// The output files now open: an interrupt (base/interrupt.h) discards them, which closes and
// removes their temporaries (a file must be closed before Windows removes it).
std::vector<OutputFile*>& open_files() {
  static std::vector<OutputFile*> open;
  return open;
}

void discard_open_files() {
  const std::vector<OutputFile*> open = open_files();
  for (OutputFile* file : open) file->discard();
  open_files().clear();
}

void forget_open_file(const OutputFile* file) {
  auto& open = open_files();
  if (auto found = std::find(open.begin(), open.end(), file); found != open.end()) open.erase(found);
}

}  // namespace

OutputFile::~OutputFile() { discard(); }

bool OutputFile::open(const fs::path& final_path) {
  discard();
  if (release::Journal* journal = release::current()) {
    final_ = final_path;
    failed_ = false;
    journal_ = journal;
    deferred_ = journal->open_file(final_path);
    return true;
  }
  return create(final_path, g_temporary_serial, 100);
}

bool OutputFile::open_numbered(const fs::path& final_path, unsigned serial) {
  discard();
  return create(final_path, serial, 1);
}

bool OutputFile::create(const fs::path& final_path, unsigned& serial, int attempts) {
  interrupt::check();
  interrupt::add_cleanup(discard_open_files);
  final_ = final_path;
  failed_ = false;
  const std::string base = "." + final_path.filename().string() + "." + std::to_string(process_id()) + "-";
  for (int attempt = 0; attempt < attempts && file_ == nullptr; ++attempt) {
    temporary_ = final_path.parent_path() / (base + std::to_string(serial++) + ".tmp");
    file_ = create_new_file(temporary_);
    std::error_code error;
    if (file_ == nullptr && !fs::exists(temporary_, error)) break;  // not a name clash: give up
  }
  if (file_ == nullptr) {
    temporary_.clear();
  } else {
    open_files().push_back(this);
  }
  return file_ != nullptr;
}

bool OutputFile::can_open(const fs::path& final_path) {
  const fs::path folder = final_path.parent_path();
  {
    const std::lock_guard lock(g_folders_mutex);
    auto& writable = writable_folders();
    if (std::find(writable.begin(), writable.end(), folder) != writable.end()) return true;
  }
  if (release::Journal* journal = release::worker_journal()) {
    // The probe is a file of its own, made in the order of the run: the driver's work.
    journal->set_unusable();
    return true;
  }
  // The answer is needed now: what waits to be released goes first.
  release::before_file_work();
  OutputFile probe;
  if (!probe.open(final_path)) return false;
  probe.discard();
  const std::lock_guard lock(g_folders_mutex);
  writable_folders().push_back(folder);
  return true;
}

bool OutputFile::append(std::string_view bytes) {
  if (deferred_ >= 0) {
    if (!bytes.empty()) journal_->file_operation(release::Journal::Kind::append_file, deferred_, bytes);
    return true;
  }
  interrupt::check();
  if (file_ == nullptr || failed_) return false;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
  return !failed_;
}

bool OutputFile::commit(std::string_view bytes) {
  if (deferred_ >= 0) {
    journal_->file_operation(release::Journal::Kind::commit_file, deferred_, bytes);
    journal_->file_closed();
    deferred_ = -1;
    return true;
  }
  if (file_ == nullptr) return false;
  bool ok = append(bytes);
  ok = std::fflush(file_) == 0 && ok;
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  // Nothing is put in place once an interrupt was received.
  interrupt::check();
  ok = ok && replace_file(temporary_, final_);
  if (!ok) {
    std::error_code error;
    fs::remove(temporary_, error);
  }
  forget_open_file(this);
  temporary_.clear();
  return ok;
}

void OutputFile::discard() {
  if (deferred_ >= 0) {
    if (!release::restarting()) {
      journal_->file_operation(release::Journal::Kind::discard_file, deferred_);
      journal_->file_closed();
    }
    deferred_ = -1;
    return;
  }
  // Nothing open, nothing listed among the open files (read by a worker's files too).
  if (file_ == nullptr && temporary_.empty()) return;
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temporary_.empty()) {
    std::error_code error;
    fs::remove(temporary_, error);
    temporary_.clear();
  }
  forget_open_file(this);
}

namespace {

struct Scratch {
  fs::path path;
  ~Scratch() { remove(); }
  void remove() {
    if (path.empty()) return;
    std::error_code error;
    fs::remove_all(path, error);
    path.clear();
  }
};

Scratch& scratch() {
  static Scratch folder;
  return folder;
}

void remove_scratch() { scratch().remove(); }

}  // namespace

fs::path scratch_folder() {
  Scratch& folder = scratch();
  if (!folder.path.empty()) return folder.path;
  if (release::Journal* journal = release::worker_journal()) {
    journal->set_unusable();
    return {};
  }
  release::before_numbering();
  std::error_code error;
  const fs::path base = fs::temp_directory_path(error);
  if (error) return {};
  const std::string prefix = "txtrebuild-" + std::to_string(process_id()) + "-";
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate = base / (prefix + std::to_string(g_temporary_serial++));
    // create_directory is false without an error for a name that exists already.
    interrupt::add_cleanup(remove_scratch);
    if (fs::create_directory(candidate, error)) {
      fs::permissions(candidate, fs::perms::owner_all, fs::perm_options::replace, error);
      folder.path = candidate;
      return candidate;
    }
    if (error) return {};
  }
  return {};
}

void remove_scratch_folder() { scratch().remove(); }

void add_interrupt_cleanups() {
  interrupt::add_cleanup(discard_open_files);
  interrupt::add_cleanup(remove_scratch);
}

unsigned temporary_serial() { return g_temporary_serial; }
void set_temporary_serial(unsigned serial) { g_temporary_serial = serial; }

bool write_file_whole(const fs::path& path, std::string_view bytes) {
  OutputFile file;
  return file.open(path) && file.commit(bytes);
}

}  // namespace files
