#pragma once

#include <windows.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/key_gate.h"

namespace win32 {

// Both sides of each modifier, and the side-less codes that injected input may carry, three to a
// modifier as platform::ModifierKeys counts them.
inline constexpr std::array<UINT, 11> MODIFIER_KEYS = {
    VK_LCONTROL, VK_RCONTROL, VK_CONTROL, VK_LSHIFT, VK_RSHIFT, VK_SHIFT,
    VK_LMENU,    VK_RMENU,    VK_MENU,    VK_LWIN,   VK_RWIN};

// Where a virtual key stands in MODIFIER_KEYS, or -1 for a key that is no modifier; its slot
// divided by 3 is its modifier's index in platform::MODIFIER_NAMES.
constexpr int modifier_slot(UINT virtual_key) {
  for (std::size_t i = 0; i < MODIFIER_KEYS.size(); ++i) {
    if (MODIFIER_KEYS[i] == virtual_key) return static_cast<int>(i);
  }
  return -1;
}

// Which of MODIFIER_KEYS are down now, one bit each at its slot.
platform::ModifierKeys modifier_keys_down();

}  // namespace win32
