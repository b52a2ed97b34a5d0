#pragma once

#include <cstdint>

// Positions on the virtual screen (every monitor), in physical pixels. Monitors left of or
// above the primary one have negative coordinates.
namespace platform {

struct ScreenPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

struct ScreenRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// Whether p is one of the screen's pixels.
bool on_screen(ScreenPoint p, const ScreenRect& screen);

// The fail-safe's test: whether p lies within `margin` pixels of a corner of the screen.
bool in_corner(ScreenPoint p, const ScreenRect& screen, int margin);

// The absolute position (0..65535 on each axis across the virtual screen) that the system's
// input injection maps back to pixel p: the centre of p's share of the range. Points off the
// screen are brought to its edge.
ScreenPoint to_absolute(ScreenPoint p, const ScreenRect& screen);

}  // namespace platform
