#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/mouse_buttons.h"
#include "platform/wheel.h"

namespace macro {

enum class EventKind : std::uint8_t { Move, Click, Wheel };

// One recorded pointer move, button event or wheel turn, kept small (24 bytes): a one-hour
// recording holds hundreds of thousands of them. Each field means something for one kind only;
// the others keep their defaults, so that equal events compare equal.
struct RecordedEvent {
  double time = 0.0;  // clock seconds when the recorder's handler ran
  int x = 0;          // screen pixels as the pointer listener reports them
  int y = 0;
  EventKind type = EventKind::Move;
  platform::ButtonSet button_pressed;                          // moves: the buttons that were down
  platform::MouseButton button = platform::MouseButton::Left;  // clicks: which button
  bool pressed = false;                                      // clicks: a press (true) or a release
  platform::WheelAxis axis = platform::WheelAxis::Vertical;  // wheel turns
  std::int16_t delta = 0;  // wheel turns: as the listener reports it, 120 a notch

  static RecordedEvent move(int x, int y, double time, platform::ButtonSet button_pressed = {}) {
    RecordedEvent e{time, x, y, EventKind::Move};
    e.button_pressed = button_pressed;
    return e;
  }
  static RecordedEvent click(int x, int y, double time, bool pressed,
                             platform::MouseButton button = platform::MouseButton::Left) {
    RecordedEvent e{time, x, y, EventKind::Click};
    e.button = button;
    e.pressed = pressed;
    return e;
  }
  // A delta beyond what one turn can report is cut to the nearest one it can.
  static RecordedEvent wheel(int x, int y, double time, platform::WheelAxis axis, int delta) {
    RecordedEvent e{time, x, y, EventKind::Wheel};
    e.axis = axis;
    e.delta = static_cast<std::int16_t>(std::clamp(delta, -32768, 32767));
    return e;
  }
  bool operator==(const RecordedEvent&) const = default;
};

}  // namespace macro

static_assert(sizeof(macro::RecordedEvent) <= 24, "a recorded event grew");
