#pragma once

#include <windows.h>

#include <array>
#include <cstdint>

namespace win32 {

// Both sides of each modifier, and the side-less codes that injected input may carry.
inline constexpr std::array<UINT, 11> MODIFIER_KEYS = {
    VK_LCONTROL, VK_RCONTROL, VK_CONTROL, VK_LSHIFT, VK_RSHIFT, VK_SHIFT,
    VK_LMENU,    VK_RMENU,    VK_MENU,    VK_LWIN,   VK_RWIN};

// Which of MODIFIER_KEYS are down now, one bit each.
std::uint16_t modifier_keys_down();

}  // namespace win32
