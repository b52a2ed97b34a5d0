#include "platform/win32/hooks/pointer_hook_event.h"

#include "platform/win32/injected_tag.h"

namespace win32 {

namespace {

PointerButton x_button(const MSLLHOOKSTRUCT& event) {
  return HIWORD(event.mouseData) == XBUTTON1 ? PointerButton::X1 : PointerButton::X2;
}

}  // namespace

std::optional<RawPointer> pointer_hook_event(WPARAM message, const MSLLHOOKSTRUCT& event) {
  if (event.dwExtraInfo == INJECTED_TAG) return std::nullopt;
  RawPointer raw{.x = event.pt.x, .y = event.pt.y};
  using enum PointerAction;
  using enum PointerButton;
  switch (message) {
    case WM_MOUSEMOVE:
      raw.action = Move;
      break;
    case WM_LBUTTONDOWN:
      raw = {Press, Left, raw.x, raw.y};
      break;
    case WM_LBUTTONUP:
      raw = {Release, Left, raw.x, raw.y};
      break;
    case WM_RBUTTONDOWN:
      raw = {Press, Right, raw.x, raw.y};
      break;
    case WM_RBUTTONUP:
      raw = {Release, Right, raw.x, raw.y};
      break;
    case WM_MBUTTONDOWN:
      raw = {Press, Middle, raw.x, raw.y};
      break;
    case WM_MBUTTONUP:
      raw = {Release, Middle, raw.x, raw.y};
      break;
    case WM_XBUTTONDOWN:
      raw = {Press, x_button(event), raw.x, raw.y};
      break;
    case WM_XBUTTONUP:
      raw = {Release, x_button(event), raw.x, raw.y};
      break;
    default:
      return std::nullopt;  // the wheels
  }
  return raw;
}

}  // namespace win32
