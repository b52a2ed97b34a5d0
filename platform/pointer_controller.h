#pragma once

namespace platform {

// Moves the pointer and presses/releases the left button (playback).
class PointerController {
 public:
  virtual ~PointerController() = default;
  virtual void move_to(int x, int y) = 0;
  virtual void press_left() = 0;
  virtual void release_left() = 0;
  // Called by a playback's thread before its clock starts, with the first position it will
  // move to: the controller takes what it needs of the screen once, and the thread makes its
  // first move as fast as the ones after it. The pointer may already go to (x, y). Does nothing
  // by default.
  virtual void prepare_first_move(int x, int y) {
    (void)x;
    (void)y;
  }
};

}  // namespace platform
