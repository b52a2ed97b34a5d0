#include "clicker/cadence.h"

#include <algorithm>

namespace clicker {

void Cadence::clicked(double at) {
  if (last_wait_end_ >= 0) {
    leads_[count_ % SAMPLES] = std::clamp(at - last_wait_end_, 0.0, MAX_LEAD);
    ++count_;
  }
  last_click_ = at;
  last_wait_end_ = -1;
}

void Cadence::waited(double at) { last_wait_end_ = at; }

double Cadence::lead() const {
  if (count_ == 0) return 0;
  const std::size_t n = std::min(count_, SAMPLES);
  std::array<double, SAMPLES> sorted = leads_;
  std::sort(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(n));
  return sorted[n / 2];
}

double Cadence::wait_seconds(double interval, double now) const {
  const double left = last_click_ + interval - lead() - now;
  return left > 0 ? left : 0;
}

}  // namespace clicker
