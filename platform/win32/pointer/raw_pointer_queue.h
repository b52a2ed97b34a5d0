#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

namespace win32 {

enum class PointerAction : std::uint8_t { Move, Press, Release };
enum class PointerButton : std::uint8_t { None, Left, Right, Middle, X1, X2 };

// One pointer event as the low-level hook saw it, in physical screen pixels.
struct RawPointer {
  PointerAction action = PointerAction::Move;
  PointerButton button = PointerButton::None;
  int x = 0;
  int y = 0;
};

// From the hook thread to one listener's dispatcher thread. push() is the hook procedure's only
// work: a copy into a ring without locks, system calls or allocation. The hook thread calls
// notify() once the procedure has returned, to wake the dispatcher. When the dispatcher lags
// too far behind, the newest events are dropped and counted.
class RawPointerQueue {
 public:
  // Hook thread only.
  void push(const RawPointer& event);
  void notify();
  // Dispatcher thread only. Waits for the next event; nothing once close() has been called,
  // also when events are still waiting.
  std::optional<RawPointer> pop();
  // Any thread.
  void close();
  std::uint64_t dropped() const { return dropped_.load(std::memory_order_relaxed); }

 private:
  static constexpr std::size_t CAPACITY = 4096;
  std::array<RawPointer, CAPACITY> ring_{};
  std::atomic<std::size_t> head_{0};  // next to pop; written by the dispatcher
  std::atomic<std::size_t> tail_{0};  // next to push; written by the hook thread
  std::atomic<std::uint64_t> dropped_{0};
  std::size_t notified_tail_ = 0;  // hook thread only
  std::mutex mutex_;
  std::condition_variable ready_;
  bool closed_ = false;
};

}  // namespace win32
