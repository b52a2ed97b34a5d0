#pragma once

#include <string_view>

namespace platform {

// Synthetic clicks at the pointer's position. Every failure is a std::runtime_error whose text
// says what went wrong (an unknown button name, the fail-safe, a refused SendInput).
class SyntheticClicker {
 public:
  virtual ~SyntheticClicker() = default;
  // While on, a click is refused when the pointer rests in a corner of the virtual screen.
  virtual void set_fail_safe(bool on) = 0;
  // button: "left", "right" or "middle"; anything else is refused with an error naming it.
  virtual void click(std::string_view button) = 0;
  virtual void double_click(std::string_view button) = 0;
  // Moves the pointer to (x, y) in virtual-screen pixels (negative left of/above the primary).
  virtual void move_to(int x, int y) = 0;
};

}  // namespace platform
