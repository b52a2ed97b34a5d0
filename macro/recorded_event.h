#pragma once

#include <cstdint>

namespace macro {

enum class EventKind : std::uint8_t { Move, Click };

// One recorded pointer move or button event, kept small: a one-hour recording holds hundreds
// of thousands of them. `button_pressed` means something for moves only, `pressed` for clicks.
struct RecordedEvent {
  double time = 0.0;  // clock seconds when the recorder's handler ran
  int x = 0;          // screen pixels as the pointer listener reports them
  int y = 0;
  EventKind type = EventKind::Move;
  bool button_pressed = false;  // moves: a button was down
  bool pressed = false;         // clicks: a press (true) or a release (false)

  static RecordedEvent move(int x, int y, double time, bool button_pressed) {
    return {time, x, y, EventKind::Move, button_pressed, false};
  }
  static RecordedEvent click(int x, int y, double time, bool pressed) {
    return {time, x, y, EventKind::Click, false, pressed};
  }
  bool operator==(const RecordedEvent&) const = default;
};

}  // namespace macro
