#include <gtest/gtest.h>

#include "clicker/rate_window.h"
#include "platform/screen_geometry.h"

namespace {

using platform::ScreenPoint;
using platform::ScreenRect;

// A 1280-pixel monitor left of a 1920 × 1080 primary, tops aligned.
constexpr ScreenRect TWO_MONITORS{-1280, 0, 3200, 1080};

TEST(FailSafe, RefusesOnlyNearTheFourCornersOfTheWholeScreen) {
  struct Case {
    ScreenPoint p;
    bool corner;
  };
  const Case cases[] = {
      {{-1280, 0}, true},    {{-1279, 1}, true},    {{1919, 0}, true},    {{1919, 1079}, true},
      {{-1280, 1079}, true}, {{-1278, 0}, false},   {{0, 0}, false},      {{1919, 540}, false},
      {{400, 1079}, false},  {{1917, 1077}, false}, {{1918, 1078}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::in_corner(c.p, TWO_MONITORS, 2), c.corner) << c.p.x << ',' << c.p.y;
  }
}

// The system maps an absolute coordinate back with either a truncating (a × w / 65536) or a
// rounding (a × (w − 1) / 65535) conversion; the mapping must land on the pixel under both.
int truncating(int a, int first, int length) {
  return first + static_cast<int>(static_cast<long long>(a) * length / 65536);
}
int rounding(int a, int first, int length) {
  return first + static_cast<int>((static_cast<long long>(a) * (length - 1) + 32767) / 65535);
}

TEST(AbsolutePosition, EveryPixelMapsBackToItselfWithNegativeMonitors) {
  for (const ScreenRect& screen :
       {TWO_MONITORS, ScreenRect{0, -1440, 2560, 2520}, ScreenRect{0, 0, 1280, 800}}) {
    for (int x = screen.left; x < screen.left + screen.width; ++x) {
      const int a = platform::to_absolute({x, screen.top}, screen).x;
      ASSERT_GE(a, 0);
      ASSERT_LE(a, 65535);
      ASSERT_EQ(truncating(a, screen.left, screen.width), x);
      ASSERT_EQ(rounding(a, screen.left, screen.width), x);
    }
    for (int y = screen.top; y < screen.top + screen.height; ++y) {
      const int a = platform::to_absolute({screen.left, y}, screen).y;
      ASSERT_EQ(truncating(a, screen.top, screen.height), y);
      ASSERT_EQ(rounding(a, screen.top, screen.height), y);
    }
  }
}

TEST(AbsolutePosition, PointsOffTheScreenGoToItsEdge) {
  EXPECT_EQ(platform::to_absolute({-5000, -10}, TWO_MONITORS), (ScreenPoint{10, 30}));
  const ScreenPoint far = platform::to_absolute({99999, 99999}, TWO_MONITORS);
  EXPECT_EQ(truncating(far.x, -1280, 3200), 1919);
  EXPECT_EQ(truncating(far.y, 0, 1080), 1079);
}

TEST(RateWindow, TheCeilingIsReachedWithinOneWindowOnly) {
  clicker::RateWindow window(0.0, 600);
  int reached_at = 0;
  for (int i = 1; i <= 600 && !reached_at; ++i) {
    if (window.count(i * 0.099)) reached_at = i;
  }
  EXPECT_EQ(reached_at, 600);
}

TEST(RateWindow, TheClickThatOpensANewWindowIsNotCounted) {
  // 599 clicks in the first minute, then one at 60 s exactly: a fresh window with no clicks.
  clicker::RateWindow window(0.0, 600);
  for (int i = 0; i < 599; ++i) ASSERT_FALSE(window.count(i * 0.1));
  EXPECT_FALSE(window.count(60.0));
  EXPECT_EQ(window.clicks(), 0);
  // So two adjacent windows hold more than 600 clicks within 60 s of each other.
  for (int i = 1; i < 600; ++i) ASSERT_FALSE(window.count(60.0 + i * 0.05)) << i;
  EXPECT_TRUE(window.count(90.0));
}

}  // namespace
