#pragma once

#include <array>
#include <cstddef>

namespace clicker {

// Keeps clicks one interval apart. Between the end of a wait and the next click the worker
// counts down and reads the main window's settings, which takes a little time in every cycle;
// the wait ends that much early, so that click-to-click time is the interval itself.
// Times are seconds on the run's clock.
class Cadence {
 public:
  // The most a wait is shortened by, so that one slow cycle can't pull clicks forward much.
  static constexpr double MAX_LEAD = 0.005;

  void clicked(double at);
  void waited(double at);  // a wait ran out at `at`
  // How long to wait at `now` so that the next click comes `interval` after the last one.
  double wait_seconds(double interval, double now) const;

 private:
  double lead() const;  // the median of the recent wait-end-to-click times
  static constexpr std::size_t SAMPLES = 5;
  std::array<double, SAMPLES> leads_{};
  std::size_t count_ = 0;
  double last_click_ = 0;
  double last_wait_end_ = -1;
};

}  // namespace clicker
