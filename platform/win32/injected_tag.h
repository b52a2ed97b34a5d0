#pragma once

#include <windows.h>

namespace win32 {

// Carried in dwExtraInfo of every input event the program injects, so its own hooks can tell
// that input from the user's.
inline constexpr ULONG_PTR INJECTED_TAG = 0x4D4F5452;

// A mouse event with `flags` (and with MOUSEEVENTF_ABSOLUTE, its position 0..65535 across the
// screen) carrying the tag.
inline INPUT tagged_mouse_input(DWORD flags, LONG x = 0, LONG y = 0) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = x;
  input.mi.dy = y;
  input.mi.dwFlags = flags;
  input.mi.dwExtraInfo = INJECTED_TAG;
  return input;
}

}  // namespace win32
