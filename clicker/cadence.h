#pragma once

#include <array>
#include <cstddef>

namespace clicker {

// Keeps clicks one interval apart on average, from one anchor: each click is due one interval
// (as read for that cycle) after the last one was due, not after it came, so a late click's
// lateness is not added to the period; a click later than a whole interval sets the anchor
// anew instead of catching up in a burst. Between the end of a wait and the click the worker
// counts down and reads the main window's settings, which takes a little time in every cycle:
// the wait ends that much early, so that the click itself comes when it is due.
// Times are seconds on the run's clock.
class Cadence {
 public:
  // The most a wait is shortened by, so that one slow cycle can't pull clicks forward much.
  static constexpr double MAX_LEAD = 0.005;

  void clicked(double at);  // a click began at `at`; the first one is the anchor
  void waited(double at);   // a wait ran out at `at`
  // Plans the next click `interval` after the last one was due; how long to wait for it at
  // `now`.
  double wait_seconds(double interval, double now);

 private:
  double lead() const;  // the median of the recent wait-end-to-click times
  static constexpr std::size_t SAMPLES = 5;
  std::array<double, SAMPLES> leads_{};
  std::size_t count_ = 0;
  bool anchored_ = false;
  double due_ = 0;       // when the last click was due
  double next_due_ = 0;  // when the next one is, once planned
  double interval_ = 0;  // the one it was planned with
  double last_wait_end_ = -1;
};

}  // namespace clicker
