#include "clicker/mouse_buttons.h"

#include <stdexcept>
#include <string>

namespace clicker {

MouseButton mouse_button_named(std::string_view name) {
  if (name == "left") return MouseButton::Left;
  if (name == "right") return MouseButton::Right;
  if (name == "middle") return MouseButton::Middle;
  throw std::runtime_error("unknown mouse button \"" + std::string(name) +
                           "\" (use left, right or middle)");
}

}  // namespace clicker
