#pragma once

#include <windows.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace win32 {

// The channel from the hook thread to one dispatcher thread, without locks. push() copies an
// event into the ring, with no system call or allocation; notify() wakes the dispatcher. The
// dispatcher sleeps on the ring's wake count (WaitOnAddress), so a wake stays inside the process
// (under Wine a futex, not a round trip to the wine server) and costs a hook procedure a few
// microseconds at most: the keyboard's procedure wakes its dispatcher itself, so that a hotkey's
// press does not wait for the rest of the hook thread's message call. A full ring drops the
// newest event and says so.
template <class Event, std::size_t CAPACITY>
class EventRing {
 public:
  // Hook thread only. False when the ring was full and the event is dropped.
  [[nodiscard]] bool push(const Event& event) {
    if (full()) return false;
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    ring_[tail % CAPACITY] = event;
    tail_.store(tail + 1, std::memory_order_release);
    return true;
  }

  // Hook thread only: whether push() would drop its event.
  bool full() const {
    return tail_.load(std::memory_order_relaxed) - head_.load(std::memory_order_acquire) ==
           CAPACITY;
  }

  // Hook thread only: wakes the dispatcher when events came since the last call, or when
  // `other_reason_to_wake` (the other thing its pop() waits for has happened).
  void notify(bool other_reason_to_wake = false) {
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail == notified_tail_ && !other_reason_to_wake) return;
    notified_tail_ = tail;
    wake(false);
  }

  // Dispatcher thread only. Waits until an event is waiting, `other_reason_to_wake()` holds or
  // the ring is closed; then the next event, or nothing (closed, also while events wait, or
  // woken only for the other reason).
  template <class Predicate>
  std::optional<Event> pop(Predicate other_reason_to_wake) {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    for (;;) {
      // Read before the look: a wake after it changes the count, and the wait returns at once.
      std::uint32_t seen = wakes_.load(std::memory_order_acquire);
      if (closed()) return std::nullopt;
      if (tail_.load(std::memory_order_acquire) != head) break;
      if (other_reason_to_wake()) return std::nullopt;
      WaitOnAddress(&wakes_, &seen, sizeof seen, INFINITE);
    }
    const Event event = ring_[head % CAPACITY];
    head_.store(head + 1, std::memory_order_release);
    return event;
  }

  // Any thread: pop() returns nothing from now on.
  void close() {
    closed_.store(true, std::memory_order_release);
    wake(true);
  }
  bool closed() const { return closed_.load(std::memory_order_acquire); }

 private:
  static_assert(std::atomic<std::uint32_t>::is_always_lock_free &&
                sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));

  void wake(bool all) {
    wakes_.fetch_add(1, std::memory_order_acq_rel);
    if (all) {
      WakeByAddressAll(&wakes_);
    } else {
      WakeByAddressSingle(&wakes_);
    }
  }

  std::array<Event, CAPACITY> ring_{};
  std::atomic<std::size_t> head_{0};  // next to pop; written by the dispatcher
  std::atomic<std::size_t> tail_{0};  // next to push; written by the hook thread
  std::size_t notified_tail_ = 0;     // hook thread only
  std::atomic<std::uint32_t> wakes_{0};
  std::atomic<bool> closed_{false};
};

}  // namespace win32
