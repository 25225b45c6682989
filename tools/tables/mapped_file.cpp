#include "mapped_file.h"

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#endif

#include <limits>

namespace table_text {

#if defined(_WIN32)

bool MappedFile::map(const std::filesystem::path& path, size_t least_bytes) {
  unmap();
  // Shared for reading only: while the handle is open no program can open the file for writing
  // (and one that has it open so already makes this open fail: the file is then read).
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size;
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size) || size.QuadPart <= 0 ||
      static_cast<uint64_t>(size.QuadPart) < least_bytes ||
      static_cast<uint64_t>(size.QuadPart) >= std::numeric_limits<size_t>::max() / 2) {
    CloseHandle(file);
    return false;
  }
  HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (mapping == nullptr) {
    CloseHandle(file);
    return false;
  }
  void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  CloseHandle(mapping);  // the view keeps the mapping
  if (view == nullptr) {
    CloseHandle(file);
    return false;
  }
  data_ = static_cast<const char*>(view);
  size_ = static_cast<size_t>(size.QuadPart);
  file_ = file;
  return true;
}

void MappedFile::unmap() {
  if (data_ == nullptr) return;
  UnmapViewOfFile(data_);
  CloseHandle(static_cast<HANDLE>(file_));
  data_ = nullptr;
  size_ = 0;
  file_ = nullptr;
}

bool MappedFile::unchanged() const { return true; }  // no program could write the file meanwhile

#else

namespace {

// The ranges mapped, for the SIGBUS handler: each slot the first and past-the-last address of a
// mapping (its pages whole), 0 when free, and whether a fault in it was taken.
struct Range {
  std::atomic<uintptr_t> begin{0};
  std::atomic<uintptr_t> end{0};
  std::atomic<int> cut{0};
};
// More files than this mapped at once are read instead (the companions map at most three).
constexpr size_t kSlots = 16;
Range g_ranges[kSlots];
uintptr_t g_page = 4096;
struct sigaction g_before;  // SIGBUS's action before the handler
std::once_flag g_installed;
bool g_handled = false;  // whether the handler is in place

extern "C" void on_bus(int signal, siginfo_t* info, void* context) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(info->si_addr);
  for (Range& range : g_ranges) {
    const uintptr_t begin = range.begin.load(std::memory_order_acquire);
    const uintptr_t end = range.end.load(std::memory_order_acquire);
    if (begin == 0 || at < begin || at >= end) continue;
    // Zeros from the page of the fault to the end: the access is done again and reads them, and
    // no later one faults.
    const uintptr_t from = at & ~(g_page - 1);
    void* zeros = mmap(reinterpret_cast<void*>(from), end - from, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED,
                       -1, 0);
    if (zeros == MAP_FAILED) break;
    range.cut.store(1, std::memory_order_release);
    return;
  }
  // Not a fault of a mapped table (or one that cannot be mended): as before the handler.
  if ((g_before.sa_flags & SA_SIGINFO) != 0 && g_before.sa_sigaction != nullptr) {
    g_before.sa_sigaction(signal, info, context);
    return;
  }
  if ((g_before.sa_flags & SA_SIGINFO) == 0 && g_before.sa_handler != SIG_DFL && g_before.sa_handler != SIG_IGN) {
    g_before.sa_handler(signal);
    return;
  }
  // The default action: the access is done again and the signal then ends the program.
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(SIGBUS, &default_action, nullptr);
}

void install_handler() {
  const long page = sysconf(_SC_PAGESIZE);
  if (page > 0) g_page = static_cast<uintptr_t>(page);
  struct sigaction action {};
  action.sa_sigaction = on_bus;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO | SA_RESTART;
  g_handled = sigaction(SIGBUS, &action, &g_before) == 0;
}

}  // namespace

bool MappedFile::map(const std::filesystem::path& path, size_t least_bytes) {
  unmap();
  std::call_once(g_installed, install_handler);
  if (!g_handled) return false;
  // Not blocking on a pipe or a device: those are read.
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (descriptor < 0) return false;
  struct stat status;
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0 ||
      static_cast<uintmax_t>(status.st_size) < least_bytes ||
      static_cast<uintmax_t>(status.st_size) >= std::numeric_limits<size_t>::max() / 2) {
    close(descriptor);
    return false;
  }
  const size_t size = static_cast<size_t>(status.st_size);
  size_t slot = kSlots;
  for (size_t s = 0; s < kSlots && slot == kSlots; ++s) {
    uintptr_t free = 0;
    // Claimed with a placeholder address until the mapping's is known.
    if (g_ranges[s].begin.compare_exchange_strong(free, 1, std::memory_order_acq_rel)) slot = s;
  }
  if (slot == kSlots) {
    close(descriptor);
    return false;
  }
#if defined(MAP_POPULATE)
  constexpr int kFlags = MAP_PRIVATE | MAP_POPULATE;  // the page table filled at once
#else
  constexpr int kFlags = MAP_PRIVATE;
#endif
  void* data = mmap(nullptr, size, PROT_READ, kFlags, descriptor, 0);
  if (data == MAP_FAILED) {
    g_ranges[slot].begin.store(0, std::memory_order_release);
    close(descriptor);
    return false;
  }
#if !defined(MAP_POPULATE)
  madvise(data, size, MADV_WILLNEED);
#endif
  const uintptr_t begin = reinterpret_cast<uintptr_t>(data);
  g_ranges[slot].cut.store(0, std::memory_order_relaxed);
  g_ranges[slot].end.store(begin + ((size + g_page - 1) & ~(g_page - 1)), std::memory_order_release);
  g_ranges[slot].begin.store(begin, std::memory_order_release);
  data_ = static_cast<const char*>(data);
  size_ = size;
  descriptor_ = descriptor;
  slot_ = slot;
#if defined(__APPLE__)
  modified_[0] = status.st_mtimespec.tv_sec;
  modified_[1] = status.st_mtimespec.tv_nsec;
  changed_[0] = status.st_ctimespec.tv_sec;
  changed_[1] = status.st_ctimespec.tv_nsec;
#else
  modified_[0] = status.st_mtim.tv_sec;
  modified_[1] = status.st_mtim.tv_nsec;
  changed_[0] = status.st_ctim.tv_sec;
  changed_[1] = status.st_ctim.tv_nsec;
#endif
  return true;
}

void MappedFile::unmap() {
  if (data_ == nullptr) return;
  // Out of the handler's list before the pages go.
  g_ranges[slot_].end.store(0, std::memory_order_release);
  g_ranges[slot_].begin.store(0, std::memory_order_release);
  munmap(const_cast<char*>(data_), size_);
  close(descriptor_);
  data_ = nullptr;
  size_ = 0;
  descriptor_ = -1;
}

bool MappedFile::unchanged() const {
  if (data_ == nullptr) return true;
  if (g_ranges[slot_].cut.load(std::memory_order_acquire) != 0) return false;
  struct stat status;
  if (fstat(descriptor_, &status) != 0) return false;
#if defined(__APPLE__)
  const auto& modified = status.st_mtimespec;
  const auto& changed = status.st_ctimespec;
#else
  const auto& modified = status.st_mtim;
  const auto& changed = status.st_ctim;
#endif
  return static_cast<uintmax_t>(status.st_size) == size_ && modified.tv_sec == modified_[0] &&
         modified.tv_nsec == modified_[1] && changed.tv_sec == changed_[0] && changed.tv_nsec == changed_[1];
}

#endif

}  // namespace table_text
