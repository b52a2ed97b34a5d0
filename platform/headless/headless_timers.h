#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

// One-shot timers on a virtual clock that moves only when a test moves it.
namespace headless {

class VirtualTimers {
 public:
  using TimerId = std::uint64_t;

  TimerId schedule(std::chrono::milliseconds delay, std::function<void()> fn);
  void cancel(TimerId id);
  // Runs the timers due by `until` in order of due time (then of scheduling), the clock set to
  // each one's due time as it runs; `run` calls each timer's function.
  void fire_due(std::int64_t until, const std::function<void(const std::function<void()>&)>& run);
  // Fires what is due by now + delta, then leaves the clock there.
  void advance(std::chrono::milliseconds delta,
               const std::function<void(const std::function<void()>&)>& run);

  // Readable from any thread.
  std::int64_t now_ms() const { return now_ms_.load(); }
  std::size_t pending() const;

 private:
  struct Timer {
    std::int64_t due;
    std::function<void()> fn;
  };
  std::atomic<std::int64_t> now_ms_{0};
  mutable std::mutex mutex_;  // for readers of pending(); timers run on one thread
  TimerId next_id_ = 0;
  std::map<TimerId, Timer> timers_;
};

}  // namespace headless
