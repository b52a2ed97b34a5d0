#include "macro/playback_repeat.h"

#include <algorithm>

namespace macro {

double pass_seconds(double first_time, double last_time) {
  return std::max(last_time - first_time, MIN_PASS_SECONDS);
}

bool another_pass(const PlaybackRepeat& repeat, std::int64_t pass) {
  switch (repeat.mode) {
    case RepeatMode::Once:
      return false;
    case RepeatMode::Times:
      return pass < repeat.times;
    case RepeatMode::UntilStopped:
      return true;
  }
  return false;
}

std::string playing_status(const PlaybackRepeat& repeat, std::int64_t pass) {
  std::string text = "Playing recorded actions...";
  switch (repeat.mode) {
    case RepeatMode::Once:
      break;
    case RepeatMode::Times:
      text += " (pass " + std::to_string(pass) + " of " + std::to_string(repeat.times) + ")";
      break;
    case RepeatMode::UntilStopped:
      text += " (pass " + std::to_string(pass) + ")";
      break;
  }
  return text;
}

}  // namespace macro
