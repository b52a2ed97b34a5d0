#pragma once

#include <windows.h>

#include "platform/mouse_buttons.h"

namespace win32 {

// What SendInput needs for a button: its down and up flags, and the mouseData that names a side
// button (nothing for the others).
struct ButtonFlags {
  DWORD down = 0;
  DWORD up = 0;
  DWORD data = 0;
};

ButtonFlags button_flags(platform::MouseButton button);

}  // namespace win32
