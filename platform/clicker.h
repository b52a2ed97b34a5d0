#pragma once

#include <string_view>

#include "platform/screen_geometry.h"

namespace platform {

// Synthetic clicks. Every failure is a std::runtime_error whose text says what went wrong (an
// unknown button name, the fail-safe, a refused SendInput).
class SyntheticClicker {
 public:
  virtual ~SyntheticClicker() = default;
  // While on, a click is refused when the pointer rests in a corner of the virtual screen (the
  // user's way of stopping the clicks), and a click aimed at a corner is refused too.
  virtual void set_fail_safe(bool on) = 0;
  // At the pointer's position. button: "left", "right" or "middle"; anything else is refused
  // with an error naming it.
  virtual void click(std::string_view button) = 0;
  virtual void double_click(std::string_view button) = 0;
  // At `at` in virtual-screen pixels (negative left of/above the primary monitor): the pointer's
  // move there and the button events go out together, so even the first click lands at `at`.
  virtual void click_at(ScreenPoint at, std::string_view button, bool double_click) = 0;
  // Readies the calling thread to send input with no first-use cost, for threads made ahead of
  // their work (under Wine a thread's first input opens its own connection to the X server,
  // 20 ms and more, which would fall on the first click of a run).
  virtual void prepare_thread() {}
  // For a click due within milliseconds on this thread: reads now what that click would read
  // first (the pointer, for the fail-safe), so that at its time only its input goes out. The
  // reading serves the thread's next click alone, and only while it is fresh.
  virtual void read_ahead() {}
};

}  // namespace platform
