#pragma once

#include <windows.h>

#include "bench/figures.h"

namespace bench {

// Presses and releases the key (F6 unless told), as a keyboard would, scan code included;
// returns the time just before the press went out.
inline double press_key(WORD virtual_key = VK_F6) {
  INPUT keys[2]{};
  for (INPUT& key : keys) {
    key.type = INPUT_KEYBOARD;
    key.ki.wVk = virtual_key;
    key.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtual_key, MAPVK_VK_TO_VSC));
  }
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  const double at = now_ms();
  SendInput(2, keys, sizeof(INPUT));
  return at;
}

}  // namespace bench
