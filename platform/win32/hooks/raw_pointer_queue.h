#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "platform/mouse_buttons.h"
#include "platform/wheel.h"
#include "platform/win32/hooks/event_ring.h"

namespace win32 {

enum class PointerAction : std::uint8_t { Move, Press, Release, Wheel };

// One pointer event as the low-level hook saw it, in physical screen pixels.
struct RawPointer {
  PointerAction action = PointerAction::Move;
  platform::MouseButton button = platform::MouseButton::Left;  // presses and releases
  int x = 0;
  int y = 0;
  platform::WheelAxis axis = platform::WheelAxis::Vertical;  // wheel turns
  std::int16_t delta = 0;
};

// From the hook thread to one listener's dispatcher thread, on an EventRing. When the
// dispatcher lags too far behind, the newest events are dropped and counted.
class RawPointerQueue {
 public:
  // Hook thread only.
  void push(const RawPointer& event) {
    if (!ring_.push(event)) dropped_.fetch_add(1, std::memory_order_relaxed);
  }
  void notify() { ring_.notify(); }
  // Dispatcher thread only. Waits for the next event; nothing once close() has been called,
  // also when events are still waiting.
  std::optional<RawPointer> pop() {
    return ring_.pop([] { return false; });
  }
  // Any thread.
  void close() { ring_.close(); }
  std::uint64_t dropped() const { return dropped_.load(std::memory_order_relaxed); }

 private:
  EventRing<RawPointer, 4096> ring_;
  std::atomic<std::uint64_t> dropped_{0};
};

}  // namespace win32
