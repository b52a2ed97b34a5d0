#pragma once

#include <optional>

namespace macro {

// The shortest spacing between two recorded moves, in seconds.
inline constexpr double MOVE_SPACING = 0.01;

// Whether a move reported at `now` is recorded, given the time of the last recorded move (none
// before the first). The spacing is measured from the last recorded move, not the last reported.
bool move_is_kept(std::optional<double> last_recorded, double now);

}  // namespace macro
