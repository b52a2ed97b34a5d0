#pragma once

namespace platform {

// Moves the pointer and presses/releases the left button (playback).
class PointerController {
 public:
  virtual ~PointerController() = default;
  virtual void move_to(int x, int y) = 0;
  virtual void press_left() = 0;
  virtual void release_left() = 0;
};

}  // namespace platform
