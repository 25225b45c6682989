/*
 * Chooses how many worker threads to use and runs jobs on them from one queue under a mutex.
 * worker_setting() starts from the processor count and lets a valid text value replace it. The
 * pool's threads loop in work(), taking jobs from the front, until the pool is stopping and the
 * queue is empty.
 */
#include "driver/workers.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

#include "base/interrupt.h"

#if defined(_WIN32)
#include <windows.h>
#elif defined(__linux__)
#include <sched.h>
#endif

namespace {

constexpr int kMostWorkers = 64;
constexpr int kDefaultMostWorkers = 8;

}  // namespace

int usable_processors() {
#if defined(_WIN32)
  DWORD_PTR process_mask = 0;
  DWORD_PTR system_mask = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process_mask, &system_mask) != 0 && process_mask != 0) {
    int count = 0;
    // Each step clears the lowest set bit, so the loop runs once per processor: 1011 becomes 1010,
    // 1000, then 0, giving 3.
    for (; process_mask != 0; process_mask &= process_mask - 1) ++count;
    return count;
  }
#elif defined(__linux__)
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return count;
  }
#endif
  // hardware_concurrency() may return 0 when the number is unknown.
  return (std::max)(1, static_cast<int>(std::thread::hardware_concurrency()));
}

WorkerSetting worker_setting(const char* value) {
  WorkerSetting setting;
  // One processor gives 0 workers, 4 give 3, and 16 give 8.
  setting.workers = (std::clamp)(usable_processors() - 1, 0, kDefaultMostWorkers);
  if (value == nullptr) return setting;
  const std::string_view text(value);
  int number = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The end test refuses trailing text: "8x" parses as 8 but stops before the x.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || number < 0 || number > kMostWorkers) {
    setting.ignored = "TXTREBUILD_THREADS=" + std::string(text) + " ignored: not a number from 0 to 64\r\n";
    return setting;
  }
  setting.workers = number;
  return setting;
}

WorkerPool::WorkerPool(int threads) {
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void WorkerPool::run(std::function<void()> job) {
  {
    const std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void WorkerPool::run_first(std::function<void()> job) {
  {
    const std::lock_guard lock(mutex_);
    jobs_.push_front(std::move(job));
  }
  wake_.notify_one();
}

void WorkerPool::work() {
  interrupt::t_worker = true;
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Run without the lock, so other threads can take jobs meanwhile. A job must not throw: an
    // exception leaving a thread ends the program.
    job();
  }
}
