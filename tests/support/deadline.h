#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

// A deadline for a wait that a test expects to end: the wait for a run's first click, a stopped
// clock wait, a join of a thread that a fault would leave stuck. Without one, such a test can
// fail only by sitting until the runner's time limit for the whole binary, and then says nothing
// of what it was waiting for.
namespace test_support {

// Far more than any of these waits takes on a loaded machine under Wine, far less than the
// runner's limit for a test binary.
inline constexpr std::chrono::seconds HUNG_AFTER{30};

// Watches the scope it lives in: when the scope is not left within `limit`, prints which test
// waited for what (`what` follows "still waiting for") and ends the test binary with status 1. A
// thread stuck in a wait cannot be taken out of it, and it still uses the test's objects, so ending
// the process is the only safe way on; the runner sees a failure with its reason at once.
class Deadline {
 public:
  explicit Deadline(std::string what, std::chrono::milliseconds limit = HUNG_AFTER)
      : what_(std::move(what)), test_(current_test()), limit_(limit) {
    watch_ = std::thread([this] { watch(); });
  }
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;
  ~Deadline() {
    {
      const std::lock_guard lock(mutex_);
      left_ = true;
    }
    left_changed_.notify_all();
    watch_.join();
  }

 private:
  static std::string current_test() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? std::string(info->test_suite_name()) + "." + info->name() : "(no test)";
  }

  void watch() {
    std::unique_lock lock(mutex_);
    if (left_changed_.wait_for(lock, limit_, [this] { return left_; })) return;
    std::fflush(stdout);
    std::fprintf(stderr, "\n%s: FAILED, still waiting after %lld ms for %s\n", test_.c_str(),
                 static_cast<long long>(limit_.count()), what_.c_str());
    std::fflush(stderr);
    std::_Exit(1);
  }

  const std::string what_;
  const std::string test_;
  const std::chrono::milliseconds limit_;
  std::mutex mutex_;
  std::condition_variable left_changed_;
  bool left_ = false;
  std::thread watch_;
};

}  // namespace test_support
