#pragma once

namespace win32 {

// While it lives (and `needed`), the system timer ticks every millisecond: for plain waitable
// timers, which are otherwise only as fine as the system's 15.6 ms tick.
class TimerResolution {
 public:
  explicit TimerResolution(bool needed);
  ~TimerResolution();
  TimerResolution(const TimerResolution&) = delete;
  TimerResolution& operator=(const TimerResolution&) = delete;

 private:
  bool active_ = false;
};

// Asks Windows not to coarsen our timers or slow the process down while its windows are
// minimised or hidden (as during a playback). Best effort: older systems lack the setting.
void ignore_timer_throttling();

}  // namespace win32
