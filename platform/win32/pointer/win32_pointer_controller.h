#pragma once

#include <windows.h>

#include <optional>
#include <string_view>

#include "platform/pointer_controller.h"
#include "platform/screen_geometry.h"

namespace win32 {

// Moves the pointer, presses and releases its buttons and turns its wheel through SendInput, so
// that applications and low-level hooks see real input; every event carries the program's tag.
// Moves are absolute on the virtual desktop and land on the exact pixel, on any monitor, on the
// screen as published (platform/win32/screen/virtual_screen.h).
// Throws std::runtime_error with the system's reason when an event does not go out.
class Win32PointerController : public platform::PointerController {
 public:
  void move_to(int x, int y) override;
  void press(platform::MouseButton button) override;
  void release(platform::MouseButton button) override;
  void turn_wheel(platform::WheelAxis axis, int delta) override;
  // Reads the screen afresh for the playback. Under Wine a thread's first move of the pointer
  // takes 15 to 25 ms (later ones under 1 ms): this makes that move before the playback's clock
  // starts, to where the pointer already is, so the first position is reached at its time.
  void prepare_first_move(int x, int y) override;
  std::optional<platform::ScreenPoint> position() override;
  int dpi_at(platform::ScreenPoint at) override;

 private:
  // `which` and `what` name the event in the error, as in "left button press".
  void send_at_pointer(DWORD flag, DWORD data, std::string_view which, std::string_view what);
  // Where the last move went, in absolute units; the playback's thread alone uses it.
  std::optional<platform::ScreenPoint> placed_at_;
};

}  // namespace win32
