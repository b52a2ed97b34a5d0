#include "macro/event_log.h"

namespace macro {

void EventLog::append(const RecordedEvent& event) {
  std::lock_guard lock(mutex_);
  events_.push_back(event);
}

void EventLog::clear() {
  std::deque<RecordedEvent> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(events_);
  }
  // Freed here, outside the lock.
}

bool EventLog::drop_tail(const Accepts& first, const Accepts& rest) {
  std::lock_guard lock(mutex_);
  for (auto it = events_.end(); it != events_.begin();) {
    --it;
    if (first(*it)) {
      events_.erase(it, events_.end());
      return true;
    }
    if (!rest(*it)) return false;
  }
  return false;
}

std::vector<RecordedEvent> EventLog::snapshot() const {
  std::lock_guard lock(mutex_);
  return {events_.begin(), events_.end()};
}

std::optional<RecordedEvent> EventLog::last() const {
  std::lock_guard lock(mutex_);
  if (events_.empty()) return std::nullopt;
  return events_.back();
}

std::size_t EventLog::size() const {
  std::lock_guard lock(mutex_);
  return events_.size();
}

}  // namespace macro
