#pragma once

#include <optional>

#include "platform/mouse_buttons.h"
#include "platform/screen_geometry.h"
#include "platform/wheel.h"

namespace platform {

// Moves the pointer, presses and releases its buttons and turns its wheel (playback). A button
// event and a wheel turn happen where the last move put the pointer.
class PointerController {
 public:
  virtual ~PointerController() = default;
  virtual void move_to(int x, int y) = 0;
  virtual void press(MouseButton button) = 0;
  virtual void release(MouseButton button) = 0;
  // `delta` as the listener reports it (platform/wheel.h).
  virtual void turn_wheel(WheelAxis axis, int delta) = 0;
  // Called by a playback's thread before its clock starts, with the first position it will
  // move to: the controller takes what it needs of the screen once, and the thread makes its
  // first move as fast as the ones after it. The pointer may already go to (x, y). Does nothing
  // by default.
  virtual void prepare_first_move(int x, int y) {
    (void)x;
    (void)y;
  }
  // Where the pointer is now, as the system has it; nothing when it can't say.
  virtual std::optional<ScreenPoint> position() { return std::nullopt; }
  // The pixel density of the monitor that shows `at`, in dots per inch (96 at 100 %).
  virtual int dpi_at(ScreenPoint at) {
    (void)at;
    return 96;
  }
};

}  // namespace platform
