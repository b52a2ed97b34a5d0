#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/clock.h"

namespace headless {

// A clock whose time moves only when told, so a minute of clicking takes no real time.
// With auto-advance on (the default) a finite wait passes at once by moving the time to its
// end; with it off, a wait lasts until advance() has moved the time to its end. An infinite
// wait always lasts until stopped.
class FakeClock : public platform::Clock {
 public:
  double now() override;
  [[nodiscard]] std::unique_ptr<platform::StopSignal> make_stop_signal() override;
  bool wait(double seconds, platform::StopSignal& stop) override;

  void set_auto_advance(bool on);
  void advance(double seconds);
  // While on, a stopped wait doesn't return until this is switched off again: a worker that is
  // slow to finish, for the tests of what it may still do then.
  void hold_stopped_waits(bool on);
  // Blocks until `count` waits are in progress; false if that did not happen within `timeout`.
  bool wait_for_waiters(int count, std::chrono::milliseconds timeout = std::chrono::seconds(5));
  int waiters() const;
  // The length of every wait asked for, in order.
  std::vector<double> waits() const;

 private:
  class Stop;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  double now_ = 1000.0;
  bool auto_advance_ = true;
  bool hold_stopped_ = false;
  int waiters_ = 0;
  std::vector<double> waits_;
};

}  // namespace headless
