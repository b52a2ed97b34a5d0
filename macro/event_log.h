#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "macro/recorded_event.h"

namespace macro {

// The latest recording. The pointer listener appends, the interface thread starts a new
// recording, the player takes a snapshot: any thread, safe against one another. Kept in chunks,
// so that a long recording neither reserves twice its size nor copies itself under the lock
// while the listener waits to append.
class EventLog {
 public:
  void append(const RecordedEvent& event);
  // Drops the recording: a new one begins empty.
  void clear();
  // Drops the events from the last one `first` accepts onward, when `rest` accepts every event
  // after that one; says whether it did. Nothing is dropped otherwise.
  using Accepts = std::function<bool(const RecordedEvent&)>;
  bool drop_tail(const Accepts& first, const Accepts& rest);
  // The recording as it stands now; later appends do not change it.
  std::vector<RecordedEvent> snapshot() const;
  std::size_t size() const;
  // The event appended last, if any.
  std::optional<RecordedEvent> last() const;
  bool empty() const { return size() == 0; }

 private:
  mutable std::mutex mutex_;
  std::deque<RecordedEvent> events_;
};

}  // namespace macro
