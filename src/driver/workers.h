// The worker threads of a run, and how many of them it has.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// The number of workers besides the driver thread: TXTREBUILD_THREADS when it holds a number
// from 0 to 64 (0: no workers, everything on the driver thread), else the processors this
// process may run on, less one, at most 8.
struct WorkerSetting {
  int workers = 0;
  std::string ignored;  // a console line for a value that was not used, or empty
};
WorkerSetting worker_setting(const char* value);
// The processors this process may run on (at least 1).
int usable_processors();

// A fixed set of threads that run jobs in the order they were given.
class WorkerPool {
 public:
  explicit WorkerPool(int threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void run(std::function<void()> job);
  // Runs the job before those waiting.
  void run_first(std::function<void()> job);

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};
