#pragma once

namespace clicker {

// The click-rate ceiling: clicks are counted in 60-second windows, and a window that reaches
// the ceiling ends the run. Times are seconds on the run's clock.
class RateWindow {
 public:
  static constexpr double WINDOW_SECONDS = 60.0;

  RateWindow(double start, int max_clicks) : start_(start), max_clicks_(max_clicks) {}
  // Counts a click made at `now`; true when it reaches the ceiling. The click that opens a new
  // window is not counted in it, and the ceiling isn't tested then.
  bool count(double now);
  int clicks() const { return clicks_; }

 private:
  double start_;
  int max_clicks_;
  int clicks_ = 0;
};

}  // namespace clicker
