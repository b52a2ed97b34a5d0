#pragma once

#include <deque>
#include <optional>

#include "platform/screen_geometry.h"

// Whether pointer input that reaches the program during a playback is the user's hand taking the
// mouse back, or only the display reporting a place the playback itself has put the pointer.
namespace macro {

// How far, in pixels at 96 DPI, the hand may move the pointer off its place before a playback
// stops: a resting hand on a high-resolution mouse twitches it by one to three pixels, while a
// hand taking the mouse back travels tens of pixels in its first report.
inline constexpr int HAND_TOLERANCE_96 = 6;

// HAND_TOLERANCE_96 at `dpi` (96 at 100 %), in physical pixels; at least one.
int hand_tolerance(int dpi);

// How long a place the playback has left can still come back as the display's echo of the
// program's own move. Under Wine such echoes come a few milliseconds late; this leaves room for a
// loaded machine.
inline constexpr double ECHO_SECONDS = 0.25;

// Where a playback has put the pointer lately, in screen pixels, on its clock.
class PointerTrail {
 public:
  // The pointer's place when the playback began, before its first move. Under Wine the
  // program's moves do not move the display's own pointer, which stays where the hand left it
  // and comes back as an untagged move whenever a window appears or goes under it.
  explicit PointerTrail(std::optional<platform::ScreenPoint> start = std::nullopt)
      : start_(start) {}

  // The playback has just put the pointer at `at`.
  void place(platform::ScreenPoint at, double now);
  // Whether `at` lies within `tolerance` pixels of one of the places the display may report
  // again at `now`: the last place, a place left less than ECHO_SECONDS ago, or the start.
  bool close_to(platform::ScreenPoint at, int tolerance, double now) const;
  bool placed() const { return !places_.empty(); }

 private:
  struct Place {
    platform::ScreenPoint at;
    double left = 0.0;  // when the next place replaced it
  };
  std::optional<platform::ScreenPoint> start_;
  std::deque<Place> places_;  // oldest first; the last one is where the pointer is
};

// Pointer input as the listener reports it while a playback runs.
struct ForeignInput {
  enum class Kind { Move, Press, Release, Wheel };
  Kind kind = Kind::Move;
  platform::ScreenPoint at;
  bool injected = false;  // the program's own (tagged) input, which is never the hand
};

// Whether the playback stops for `input` at `now`: a press or a wheel turn that is not the
// program's own always; such a move when it takes the pointer more than `tolerance` pixels off
// every place in `trail`. A release stops nothing (the hand may let go of a button it held
// before the playback began), and a move before the playback's first is not judged.
bool moved_by_hand(const ForeignInput& input, const PointerTrail& trail, int tolerance, double now);

}  // namespace macro
