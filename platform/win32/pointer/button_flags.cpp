#include "platform/win32/pointer/button_flags.h"

namespace win32 {

ButtonFlags button_flags(platform::MouseButton button) {
  using enum platform::MouseButton;
  switch (button) {
    case Left:
      return {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 0};
    case Right:
      return {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, 0};
    case Middle:
      return {MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, 0};
    case Back:
      return {MOUSEEVENTF_XDOWN, MOUSEEVENTF_XUP, XBUTTON1};
    case Forward:
      return {MOUSEEVENTF_XDOWN, MOUSEEVENTF_XUP, XBUTTON2};
  }
  return {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 0};
}

}  // namespace win32
