#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <optional>

#include "platform/hand_over.h"

namespace win32 {

// The channel from the hook thread to one dispatcher thread. push() is all a hook procedure
// does with an event: a copy into a ring without locks, system calls or allocation, so the
// procedure returns at once. The hook thread calls notify() once the procedure has returned, to
// wake the dispatcher. A full ring drops the newest event and says so.
template <class Event, std::size_t CAPACITY>
class EventRing {
 public:
  // Hook thread only. False when the ring was full and the event is dropped.
  [[nodiscard]] bool push(const Event& event) {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail - head_.load(std::memory_order_acquire) == CAPACITY) return false;
    ring_[tail % CAPACITY] = event;
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }

  // Hook thread only: wakes the dispatcher when events came since the last call, or when
  // `other_reason_to_wake` (the other thing its pop() waits for has happened).
  void notify(bool other_reason_to_wake = false) {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail == notified_tail_ && !other_reason_to_wake) return;
    notified_tail_ = tail;
    {
      // Under the lock, so the dispatcher can't miss it between its check and its wait.
      std::lock_guard lock(mutex_);
    }
    ready_.notify_one();
  }

  // Dispatcher thread only. Waits until an event is waiting, `other_reason_to_wake()` holds or
  // the ring is closed; then the next event, or nothing (closed, also while events wait, or
  // woken only for the other reason).
  template <class Predicate>
  std::optional<Event> pop(Predicate other_reason_to_wake) {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    {
      std::unique_lock lock(mutex_);
      ready_.wait(lock, [&] {
        return closed_ || tail_.load(std::memory_order_acquire) != head || other_reason_to_wake();
      });
      if (closed_) return std::nullopt;
    }
    if (tail_.load(std::memory_order_acquire) == head) return std::nullopt;
    const Event event = ring_[head % CAPACITY];
    head_.store(head + 1, std::memory_order_release);
    return event;
  }

  // Any thread: pop() returns nothing from now on.
  void close() {
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
    }
    ready_.notify_all();
  }
  bool closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
  }

 private:
  std::array<Event, CAPACITY> ring_{};
  std::atomic<std::size_t> head_{0};  // next to pop; written by the dispatcher
  std::atomic<std::size_t> tail_{0};  // next to push; written by the hook thread
  std::size_t notified_tail_ = 0;     // hook thread only
  mutable platform::HandOverMutex mutex_;
  platform::HandOverCondition ready_;
  bool closed_ = false;
};

}  // namespace win32
