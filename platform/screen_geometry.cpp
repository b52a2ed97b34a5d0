#include "platform/screen_geometry.h"

#include <algorithm>

namespace platform {

namespace {

bool near_edge(int value, int first, int length, int margin) {
  return value - first < margin || first + length - 1 - value < margin;
}

// Pixel `offset` of `length` pixels covers [offset, offset + 1) × 65536 / length of the range;
// its centre survives both truncating and rounding conversions back to pixels.
int absolute(int value, int first, int length) {
  if (length <= 1) return 0;
  const std::int64_t offset = std::clamp<std::int64_t>(std::int64_t{value} - first, 0, length - 1);
  const std::int64_t centre = ((2 * offset + 1) * 65536) / (2 * std::int64_t{length});
  return static_cast<int>(std::min<std::int64_t>(centre, 65535));
}

}  // namespace

bool on_screen(ScreenPoint p, const ScreenRect& screen) {
  return p.x >= screen.left && p.x - screen.left < screen.width && p.y >= screen.top &&
         p.y - screen.top < screen.height;
}

bool in_corner(ScreenPoint p, const ScreenRect& screen, int margin) {
  return near_edge(p.x, screen.left, screen.width, margin) &&
         near_edge(p.y, screen.top, screen.height, margin);
}

ScreenPoint to_absolute(ScreenPoint p, const ScreenRect& screen) {
  return {absolute(p.x, screen.left, screen.width), absolute(p.y, screen.top, screen.height)};
}

}  // namespace platform
