#include "platform/win32/hooks/pointer_hook_event.h"

#include "platform/win32/injected_tag.h"

namespace win32 {

namespace {

using platform::MouseButton;

MouseButton x_button(const MSLLHOOKSTRUCT& event) {
  return HIWORD(event.mouseData) == XBUTTON1 ? MouseButton::Back : MouseButton::Forward;
}

RawPointer button(PointerAction action, MouseButton button, const MSLLHOOKSTRUCT& event) {
  return {.action = action, .button = button, .x = event.pt.x, .y = event.pt.y};
}

// The turn's delta is the high word of mouseData, signed.
RawPointer wheel(platform::WheelAxis axis, const MSLLHOOKSTRUCT& event) {
  return {.action = PointerAction::Wheel,
          .x = event.pt.x,
          .y = event.pt.y,
          .axis = axis,
          .delta = static_cast<std::int16_t>(HIWORD(event.mouseData))};
}

}  // namespace

std::optional<RawPointer> pointer_hook_event(WPARAM message, const MSLLHOOKSTRUCT& event) {
  if (event.dwExtraInfo == INJECTED_TAG) return std::nullopt;
  using enum PointerAction;
  switch (message) {
    case WM_MOUSEMOVE:
      return RawPointer{.action = Move, .x = event.pt.x, .y = event.pt.y};
    case WM_LBUTTONDOWN:
      return button(Press, MouseButton::Left, event);
    case WM_LBUTTONUP:
      return button(Release, MouseButton::Left, event);
    case WM_RBUTTONDOWN:
      return button(Press, MouseButton::Right, event);
    case WM_RBUTTONUP:
      return button(Release, MouseButton::Right, event);
    case WM_MBUTTONDOWN:
      return button(Press, MouseButton::Middle, event);
    case WM_MBUTTONUP:
      return button(Release, MouseButton::Middle, event);
    case WM_XBUTTONDOWN:
      return button(Press, x_button(event), event);
    case WM_XBUTTONUP:
      return button(Release, x_button(event), event);
    case WM_MOUSEWHEEL:
      return wheel(platform::WheelAxis::Vertical, event);
    case WM_MOUSEHWHEEL:
      return wheel(platform::WheelAxis::Horizontal, event);
    default:
      return std::nullopt;
  }
}

}  // namespace win32
