#pragma once

#include "platform/pointer_controller.h"

namespace win32 {

// Moves the pointer and presses and releases the left button through SendInput, so that
// applications and low-level hooks see real input; every event carries the program's tag.
// Moves are absolute on the virtual desktop and land on the exact pixel, on any monitor.
// Throws std::runtime_error with the system's reason when an event does not go out.
class Win32PointerController : public platform::PointerController {
 public:
  void move_to(int x, int y) override;
  void press_left() override;
  void release_left() override;
};

}  // namespace win32
