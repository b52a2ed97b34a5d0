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

// "Now" from the performance counter. A wait sleeps on a high-resolution waitable timer and the
// stop event to a few milliseconds before its end, then at a raised priority in short sleeps
// that watch the stop flag, and spins the last millisecond and a half: a click leaves on time
// to a few microseconds, an hour's wait costs no CPU, and a stop ends any wait within one short
// sleep.
class Win32Clock : public platform::Clock {
 public:
  Win32Clock();
  double now() override;
  std::unique_ptr<platform::StopSignal> make_stop_signal() override;
  bool wait(double seconds, platform::StopSignal& stop) override;

  // What is left after the timer: it may end late by this much. Under Wine on a busy machine
  // the timer's wake (the wine server's) is late by up to 4 to 5 ms (p99 4 ms), so 4 ms left a
  // tail of late waits.
  static constexpr double FINISH_SECONDS = 0.008;
  // The longest of the short sleeps in that stretch, and so the longest a stop waits there.
  static constexpr double SLEEP_SECONDS = 0.001;
  // What is left to the spin: a short sleep may end late by this much (p99 1 ms on a busy
  // machine). Spinning it costs 1.5 % of one core at the 0.1 s interval.
  static constexpr double SPIN_SECONDS = 0.0015;
  // Longer waits (over 30 years) last until stopped: no timer can be set that far.
  static constexpr double UNTIL_STOPPED_SECONDS = 1e9;

 private:
  bool wait_on_timer(double seconds, Win32StopSignal& stop);
  bool finish(double end, const Win32StopSignal& stop);
  double ticks_per_second_;
};

}  // namespace win32
