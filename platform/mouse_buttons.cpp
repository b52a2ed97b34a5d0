#include "platform/mouse_buttons.h"

#include <stdexcept>
#include <string>

#include "platform/quoted_text.h"

namespace platform {

MouseButton mouse_button_named(std::string_view name) {
  if (name == "left") return MouseButton::Left;
  if (name == "right") return MouseButton::Right;
  if (name == "middle") return MouseButton::Middle;
  throw std::runtime_error("unknown mouse button " + quoted(name) + " (use left, right or middle)");
}

}  // namespace platform
