#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// A wheel turn's direction: the ordinary wheel scrolls vertically, a tilted wheel or a
// touchpad's side swipe horizontally. Its delta is in the system's units, 120 a notch: positive
// away from the user (up) or to the right, negative towards the user (down) or to the left.
enum class WheelAxis : std::uint8_t { Vertical, Horizontal };

inline constexpr int WHEEL_NOTCH = 120;

constexpr std::string_view axis_name(WheelAxis axis) {
  return axis == WheelAxis::Vertical ? "vertical" : "horizontal";
}

}  // namespace platform
