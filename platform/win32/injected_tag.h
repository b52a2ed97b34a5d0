#pragma once

#include <windows.h>

namespace win32 {

// Carried in dwExtraInfo of every input event the program injects, so its own hooks can tell
// that input from the user's.
inline constexpr ULONG_PTR INJECTED_TAG = 0x4D4F5452;

}  // namespace win32
