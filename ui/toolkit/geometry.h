#pragma once

// Sizes and positions in 96-DPI pixels; backends scale them for the real DPI.
namespace ui {

struct Size {
  int w = 0;
  int h = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Space left before and after a widget along one axis (left/right or top/bottom).
struct Pad {
  int before = 0;
  int after = 0;
  constexpr Pad() = default;
  constexpr Pad(int both) : before(both), after(both) {}  // NOLINT(google-explicit-constructor)
  constexpr Pad(int b, int a) : before(b), after(a) {}
  constexpr int total() const { return before + after; }
  friend bool operator==(const Pad&, const Pad&) = default;
};

enum class Side { Top, Bottom, Left, Right };
enum class Fill { None, X, Y, Both };
enum class Anchor { Center, N, S, E, W, NE, NW, SE, SW };

struct PackOptions {
  Side side = Side::Top;
  Fill fill = Fill::None;
  bool expand = false;
  Pad padx{};
  Pad pady{};
  Anchor anchor = Anchor::Center;
};

struct GridOptions {
  int row = 0;
  int column = 0;
  Pad padx{};
  Pad pady{};
  Anchor sticky = Anchor::Center;
};

}  // namespace ui
