#pragma once

#include <string_view>

namespace clicker {

enum class MouseButton { Left, Right, Middle };

// "left", "right" or "middle"; any other name throws std::runtime_error naming it.
MouseButton mouse_button_named(std::string_view name);

// The fail-safe refuses a click while the pointer is within this many pixels of a corner of
// the virtual screen, where a user who wants the clicking to stop can throw the pointer.
inline constexpr int FAIL_SAFE_MARGIN = 2;
inline constexpr std::string_view FAIL_SAFE_REFUSAL =
    "fail-safe: the pointer is in a corner of the screen (move it away from the corner to click "
    "again)";

}  // namespace clicker
