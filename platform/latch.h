#pragma once

#include <atomic>
#include <mutex>

#include "platform/hand_over.h"

namespace platform {

// Opens once and stays open: a wait returns as soon as it is open. Any thread may open it or
// wait for it; opening it again does nothing.
class Latch {
 public:
  void open() {
    if (open_.load()) return;
    {
      const std::lock_guard lock(mutex_);
      open_.store(true);
    }
    changed_.notify_all();
  }
  bool is_open() const { return open_.load(); }
  void wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return open_.load(); });
  }

 private:
  HandOverMutex mutex_;
  HandOverCondition changed_;
  std::atomic<bool> open_{false};
};

}  // namespace platform
