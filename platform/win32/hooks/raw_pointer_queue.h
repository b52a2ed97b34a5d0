#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/win32/hooks/event_ring.h"
#include "platform/win32/hooks/pointer_loss.h"
#include "platform/win32/hooks/raw_pointer.h"

namespace win32 {

// From the hook thread to one listener's dispatcher thread, on an EventRing. When the
// dispatcher lags too far behind, the newest events are dropped; the first event that finds
// room again goes in behind a report of how many were dropped and of the buttons the system
// has down, so that the dispatcher learns of a release among them.
class RawPointerQueue {
 public:
  // `buttons_down` reads the buttons the system has down now; the hook thread calls it only
  // after a loss.
  explicit RawPointerQueue(platform::ButtonSet (*buttons_down)() = system_buttons_down)
      : buttons_down_(buttons_down) {}

  // Hook thread only.
  void push(const RawPointer& event) {
    if (lost_ > 0) {
      if (ring_.full()) {
        ++lost_;
        return;
      }
      (void)ring_.push(loss_report(lost_, down_before(buttons_down_(), event)));
      lost_ = 0;
    }
    if (!ring_.push(event)) ++lost_;
  }
  void notify() { ring_.notify(); }
  // Dispatcher thread only. Waits for the next event; nothing once close() has been called,
  // also when events are still waiting.
  std::optional<RawPointer> pop() {
    return ring_.pop([] { return false; });
  }
  // Any thread.
  void close() { ring_.close(); }

  static constexpr std::size_t CAPACITY = 4096;

 private:
  EventRing<RawPointer, CAPACITY> ring_;
  platform::ButtonSet (*buttons_down_)();
  std::uint32_t lost_ = 0;  // dropped since the last report; hook thread only
};

}  // namespace win32
