#include "clicker/cadence.h"

#include <algorithm>

namespace clicker {

void Cadence::clicked(double at) {
  if (last_wait_end_ >= 0) {
    leads_[count_ % SAMPLES] = std::clamp(at - last_wait_end_, 0.0, MAX_LEAD);
    ++count_;
  }
  last_wait_end_ = -1;
  // A click a whole interval late would leave the next one due already: the schedule starts
  // again from this click.
  const bool on_time = anchored_ && at - next_due_ < interval_;
  due_ = on_time ? next_due_ : at;
  anchored_ = true;
}

void Cadence::waited(double at) { last_wait_end_ = at; }

double Cadence::lead() const {
  if (count_ == 0) return 0;
  const std::size_t n = std::min(count_, SAMPLES);
  std::array<double, SAMPLES> sorted = leads_;
  std::sort(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(n));
  return sorted[n / 2];
}

double Cadence::wait_seconds(double interval, double now) {
  interval_ = interval;
  next_due_ = due_ + interval;
  const double left = next_due_ - lead() - now;
  return left > 0 ? left : 0;
}

}  // namespace clicker
