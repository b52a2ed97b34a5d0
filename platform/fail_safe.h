#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/screen_geometry.h"

namespace platform {

// The fail-safe refuses a click while the pointer is within this many pixels of a corner of the
// virtual screen, where a user who wants the clicking to stop can throw the pointer.
inline constexpr int FAIL_SAFE_MARGIN = 2;
inline constexpr std::string_view FAIL_SAFE_REFUSAL =
    "fail-safe: the pointer is in a corner of the screen (move it away from the corner to click "
    "again)";

// Why the fail-safe refuses a click, or nothing. `pointer` is where the user's pointer rests
// before the click moves it; `target` is where the click is aimed, when it is aimed (a target
// off the screen counts where the system would clamp it). Decided from the points alone, so
// that no click depends on when the system shows a move.
[[nodiscard]] std::optional<std::string> fail_safe_refusal(ScreenPoint pointer,
                                                           std::optional<ScreenPoint> target,
                                                           const ScreenRect& screen);

}  // namespace platform
