#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>

#include "platform/clock.h"
#include "platform/win32/handles.h"

namespace win32 {

// A stop state as a flag (for the last, spun stretch) and an event (for waits on the timer). The
// event is made at the first wait on it, not with the signal: a run's first click comes before
// any wait, and so goes out without waiting for the system to make it (under Wine a round trip
// to the wine server, 0.15 ms of a hotkey's press).
class Win32StopSignal : public platform::StopSignal {
 public:
  void set() override;
  bool is_set() const override { return set_.load(); }
  void reset() override;
  // Set while the signal is set. Throws std::runtime_error when the system can't make it.
  HANDLE event();

 private:
  std::mutex mutex_;    // over the event's making, setting and clearing
  UniqueHandle event_;  // made by the first event()
  std::atomic<bool> set_{false};
};

// "Now" from the performance counter. A wait sleeps on a high-resolution waitable timer and the
// stop event to a few milliseconds before its end, then at a raised priority in short sleeps
// that watch the stop flag, and spins the last half millisecond: a click leaves on time to a
// few microseconds, an hour's wait costs no CPU, and a stop ends any wait within one short
// sleep.
class Win32Clock : public platform::Clock {
 public:
  Win32Clock();
  double now() override;
  [[nodiscard]] std::unique_ptr<platform::StopSignal> make_stop_signal() override;
  bool wait(double seconds, platform::StopSignal& stop) override;
  // `prepare` runs as the timer's part ends, before the finishing stretch.
  bool wait_and_prepare(double seconds, platform::StopSignal& stop,
                        const std::function<void()>& prepare) override;

  // What is left after the timer. Under Wine the timer's wait goes through the wine server,
  // which must itself be scheduled on a busy machine: at load 12 it woke p99 2 to 4 ms and at
  // most 12 ms late, where a short sleep in the process ended p99 0.7 ms late (measured in turn
  // by bench/win32/wait_tail.cpp). So the timer hands over early, and in-process sleeps, each
  // rescheduled from where it ended, take the wait the rest of the way.
  static constexpr double FINISH_SECONDS = 0.012;
  // The longest of the short sleeps in that stretch, and so the longest a stop waits there.
  static constexpr double SLEEP_SECONDS = 0.004;
  // What is left to the spin: the short sleep before it may end late by this much. A longer
  // spin is worse, not better: a thread that spins for milliseconds is the one the system's
  // scheduler takes the processor from, raised priority or not.
  static constexpr double SPIN_SECONDS = 0.0005;
  // Longer waits (over 30 years) last until stopped: no timer can be set that far.
  static constexpr double UNTIL_STOPPED_SECONDS = 1e9;
  // Without high-resolution timers: how long before its end a wait on the system's own tick
  // (up to 15.6 ms late) hands over to a timer with the system timer made fine.
  static constexpr double COARSE_SECONDS = 0.05;

  // One stretch of a wait of `seconds` on the timer: how long it is, and whether the system
  // timer must tick every millisecond meanwhile. Making it fine costs every program on the
  // machine (and a laptop's battery), so only a stretch that ends the wait gets it, and only
  // where the timer is not high-resolution; a longer wait first sleeps on the coarse tick.
  struct Stretch {
    double seconds;
    bool fine_system_timer;
  };
  static Stretch timer_stretch(double seconds, bool high_resolution);

 private:
  bool wait_on_timer(double seconds, Win32StopSignal& stop);
  bool finish(double end, const Win32StopSignal& stop, const std::function<void()>& prepare);
  double ticks_per_second_;
};

}  // namespace win32
