#pragma once

#include <string_view>

namespace platform {

enum class MouseButton { Left, Right, Middle };

// "left", "right" or "middle"; any other name throws std::runtime_error naming it.
MouseButton mouse_button_named(std::string_view name);

}  // namespace platform
