#include "platform/fail_safe.h"

namespace platform {

std::optional<std::string> fail_safe_refusal(ScreenPoint pointer, std::optional<ScreenPoint> target,
                                             const ScreenRect& screen) {
  if (in_corner(pointer, screen, FAIL_SAFE_MARGIN)) return std::string(FAIL_SAFE_REFUSAL);
  if (target && in_corner(*target, screen, FAIL_SAFE_MARGIN)) {
    const std::string position =
        "the position (" + std::to_string(target->x) + ", " + std::to_string(target->y) + ")";
    if (on_screen(*target, screen)) {
      return position + " is in a corner of the screen, where the fail-safe stops clicking";
    }
    return position +
           " is off the screen, and a click there would land in its corner, where "
           "the fail-safe stops clicking";
  }
  return std::nullopt;
}

}  // namespace platform
