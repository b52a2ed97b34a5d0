#pragma once

#include <cstdint>

#include "platform/mouse_buttons.h"
#include "platform/wheel.h"

namespace win32 {

// Lost: not an event but the report of events the queue dropped, in their place.
enum class PointerAction : std::uint8_t { Move, Press, Release, Wheel, Lost };

// One pointer event as the low-level hook saw it, in physical screen pixels.
struct RawPointer {
  PointerAction action = PointerAction::Move;
  platform::MouseButton button = platform::MouseButton::Left;  // presses and releases
  int x = 0;
  int y = 0;
  platform::WheelAxis axis = platform::WheelAxis::Vertical;  // wheel turns
  std::int16_t delta = 0;
  std::uint32_t lost = 0;    // Lost: how many events were dropped
  platform::ButtonSet held;  // Lost: the buttons down after them, as the system has them
};

}  // namespace win32
