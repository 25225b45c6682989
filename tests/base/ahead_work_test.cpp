#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "base/release.h"

namespace {

// Records what is taken into the run; runs given jobs on a thread of their own.
class Runner : public release::AheadRunner {
 public:
  Runner() { release::set_ahead_runner(this); }
  ~Runner() {
    for (std::thread& thread : threads_) thread.join();
    release::set_ahead_runner(nullptr);
  }
  void give(std::function<void()> job) override { threads_.emplace_back(std::move(job)); }
  void take(release::Journal&& journal) override {
    for (const release::Journal::Entry& entry : journal.entries()) taken += entry.text;
  }
  void join() {
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
  }
  std::string taken;

 private:
  std::vector<std::thread> threads_;
};

}  // namespace

// Work done ahead gives its result and its lines at its place; work no thread has started is
// the driver's (the job then does nothing), as is work that asked for the driver's.
TEST(AheadWork, TakenWhenDoneLeftToTheDriverOtherwise) {
  Runner runner;
  ASSERT_EQ(release::ahead_runner(), &runner);

  release::AheadWork done;
  runner.give([&done] {
    done.run([] {
      release::current()->write(release::Journal::Kind::log, "made ahead\r\n");
      return 7;
    });
  });
  runner.join();
  EXPECT_EQ(done.take(), std::optional<int>(7));
  EXPECT_EQ(runner.taken, "made ahead\r\n");

  release::AheadWork waited;  // taken while it runs: waited for
  std::atomic<bool> begun = false;
  runner.give([&waited, &begun] {
    waited.run([&begun] {
      begun = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      return 3;
    });
  });
  while (!begun) std::this_thread::yield();
  EXPECT_EQ(waited.take(), std::optional<int>(3));
  runner.join();

  release::AheadWork not_started;
  EXPECT_EQ(not_started.take(), std::nullopt);
  bool ran = false;
  not_started.run([&ran] { return ran = true, 1; });
  EXPECT_FALSE(ran);

  release::AheadWork cancelled;
  cancelled.cancel();
  cancelled.run([&ran] { return ran = true, 1; });
  EXPECT_FALSE(ran);

  release::AheadWork asked;
  runner.taken.clear();
  runner.give([&asked] {
    asked.run([] {
      release::current()->write(release::Journal::Kind::log, "not to be seen\r\n");
      release::worker_journal()->set_unusable();
      return 1;
    });
  });
  runner.join();
  EXPECT_EQ(asked.take(), std::nullopt);
  EXPECT_EQ(runner.taken, "");
}
