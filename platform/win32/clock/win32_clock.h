#pragma once

#include <windows.h>

#include <atomic>
#include <memory>

#include "platform/clock.h"
#include "platform/win32/handles.h"

namespace win32 {

// A stop state as an event (for waits on the timer) and a flag (for the last, spun stretch).
class Win32StopSignal : public platform::StopSignal {
 public:
  Win32StopSignal();
  void set() override;
  bool is_set() const override { return set_.load(); }
  HANDLE event() const { return event_.get(); }

 private:
  UniqueHandle event_;
  std::atomic<bool> set_{false};
};

// "Now" from the performance counter; waits on a high-resolution waitable timer and the stop
// event, finished by a short spin so a click leaves on time to a fraction of a millisecond.
class Win32Clock : public platform::Clock {
 public:
  Win32Clock();
  double now() override;
  std::unique_ptr<platform::StopSignal> make_stop_signal() override;
  bool wait(double seconds, platform::StopSignal& stop) override;

  // What is left to the spin at the end of a wait: the timer may be late by this much.
  static constexpr double SPIN_SECONDS = 0.0015;
  // Longer waits (over 30 years) last until stopped: no timer can be set that far.
  static constexpr double UNTIL_STOPPED_SECONDS = 1e9;

 private:
  bool wait_on_timer(double seconds, Win32StopSignal& stop);
  double ticks_per_second_;
};

}  // namespace win32
