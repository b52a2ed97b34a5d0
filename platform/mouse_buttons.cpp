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

std::string_view button_name(MouseButton button) {
  switch (button) {
    case MouseButton::Left:
      return "left";
    case MouseButton::Right:
      return "right";
    case MouseButton::Middle:
      return "middle";
    case MouseButton::Back:
      return "back";
    case MouseButton::Forward:
      return "forward";
  }
  return "unknown";
}

}  // namespace platform
