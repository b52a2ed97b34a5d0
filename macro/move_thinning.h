#pragma once

#include <optional>

#include "platform/mouse_buttons.h"

namespace macro {

// The shortest spacing between two recorded moves, in seconds.
inline constexpr double MOVE_SPACING = 0.01;

// Whether a move reported at `now` is recorded, given the time of the last recorded move (none
// before the first). The spacing is measured from the last recorded move, not the last reported.
bool move_is_kept(std::optional<double> last_recorded, double now);

// A move as the recorder's handler got it: where, its clock reading, the buttons down.
// The last one the thinning drops is recorded after all when the recording ends with nothing
// recorded after it, so that a replay leaves the pointer where the user left it: at most one
// record more than the thinning's bound.
struct ReportedMove {
  int x = 0;
  int y = 0;
  double now = 0.0;
  platform::ButtonSet button_pressed;
};

}  // namespace macro
