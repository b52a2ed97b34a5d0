#include "macro/hand_move.h"

#include <algorithm>
#include <cstdint>

namespace macro {

namespace {

bool within(platform::ScreenPoint a, platform::ScreenPoint b, int tolerance) {
  const std::int64_t dx = a.x - b.x;
  const std::int64_t dy = a.y - b.y;
  return dx * dx + dy * dy <= std::int64_t{tolerance} * tolerance;
}

}  // namespace

int hand_tolerance(int dpi) { return std::max(1, (HAND_TOLERANCE_96 * dpi + 48) / 96); }

void PointerTrail::place(platform::ScreenPoint at, double now) {
  if (!places_.empty()) places_.back().left = now;
  // Places left longer ago than an echo can come are forgotten, so the trail stays short.
  while (places_.size() > 1 && now - places_.front().left > ECHO_SECONDS) places_.pop_front();
  places_.push_back({at, now});
}

bool PointerTrail::close_to(platform::ScreenPoint at, int tolerance, double now) const {
  if (start_ && within(at, *start_, tolerance)) return true;
  if (places_.empty()) return false;
  if (within(at, places_.back().at, tolerance)) return true;
  return std::any_of(places_.begin(), places_.end() - 1, [&](const Place& place) {
    return now - place.left <= ECHO_SECONDS && within(at, place.at, tolerance);
  });
}

bool moved_by_hand(const ForeignInput& input, const PointerTrail& trail, int tolerance,
                   double now) {
  if (input.injected) return false;
  switch (input.kind) {
    case ForeignInput::Kind::Press:
    case ForeignInput::Kind::Wheel:
      return true;
    case ForeignInput::Kind::Release:
      return false;
    case ForeignInput::Kind::Move:
      return trail.placed() && !trail.close_to(input.at, tolerance, now);
  }
  return false;
}

}  // namespace macro
