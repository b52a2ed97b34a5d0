#include "platform/headless/headless_timers.h"

#include <algorithm>

namespace headless {

VirtualTimers::TimerId VirtualTimers::schedule(std::chrono::milliseconds delay,
                                               std::function<void()> fn) {
  const std::lock_guard lock(mutex_);
  const TimerId id = ++next_id_;
  timers_.emplace(id, Timer{now_ms_.load() + delay.count(), std::move(fn)});
  return id;
}

void VirtualTimers::cancel(TimerId id) {
  const std::lock_guard lock(mutex_);
  timers_.erase(id);
}

// A timer's function runs outside the lock: it may schedule or cancel timers.
void VirtualTimers::fire_due(std::int64_t until,
                             const std::function<void(const std::function<void()>&)>& run) {
  for (;;) {
    std::function<void()> fn;
    {
      const std::lock_guard lock(mutex_);
      if (timers_.empty()) return;
      const auto next = std::min_element(timers_.begin(), timers_.end(), [](auto& a, auto& b) {
        return a.second.due < b.second.due;  // the first of equals: ids break ties
      });
      if (next->second.due > until) return;
      now_ms_.store(std::max(now_ms_.load(), next->second.due));
      fn = std::move(next->second.fn);
      timers_.erase(next);
    }
    run(fn);
  }
}

void VirtualTimers::advance(std::chrono::milliseconds delta,
                            const std::function<void(const std::function<void()>&)>& run) {
  const std::int64_t target = now_ms_.load() + delta.count();
  fire_due(target, run);
  now_ms_.store(target);
}

std::size_t VirtualTimers::pending() const {
  const std::lock_guard lock(mutex_);
  return timers_.size();
}

}  // namespace headless
