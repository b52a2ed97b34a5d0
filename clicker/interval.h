#pragma once

#include <string_view>

namespace clicker {

// The texts of the four interval fields, as shown.
struct IntervalTexts {
  std::string_view hours;
  std::string_view minutes;
  std::string_view seconds;
  std::string_view milliseconds;
};

// Seconds between clicks: hours × 3600 + minutes × 60 + seconds + milliseconds / 1000, at least
// min_interval. An empty field counts as its placeholder (0, or 100 for milliseconds); a field
// that holds no whole number makes the result min_interval. Exact for numbers of any length;
// a total beyond double's range is infinity.
double interval_seconds(const IntervalTexts& texts, double min_interval);

}  // namespace clicker
