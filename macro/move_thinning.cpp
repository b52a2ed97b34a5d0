#include "macro/move_thinning.h"

namespace macro {

namespace {

// Clock readings are large numbers of seconds: a difference of exactly 10 ms can come out a
// hair short of 0.01 in binary, and such a move must still count as 10 ms later.
constexpr double ROUNDING = 1e-9;

}  // namespace

bool move_is_kept(std::optional<double> last_recorded, double now) {
  return !last_recorded || now - *last_recorded >= MOVE_SPACING - ROUNDING;
}

}  // namespace macro
