#pragma once

#include <windows.h>

#include "platform/win32/handles.h"

namespace win32 {

// A waitable timer, high-resolution where the system has them.
class WaitTimer {
 public:
  // The timer of the calling thread, made on first use and closed when the thread ends.
  static WaitTimer& of_this_thread();
  WaitTimer();
  bool high_resolution() const { return high_resolution_; }
  HANDLE handle() const { return timer_.get(); }
  // Sets the timer to fire `seconds` from now (0 < seconds <= a few thousand).
  void start(double seconds);

 private:
  UniqueHandle timer_;
  bool high_resolution_ = true;
};

}  // namespace win32
