#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace win32 {

// The lower-case name of a virtual key ("f6", "a", "page up", "num 0", "ctrl"), or nothing for a
// key the program has no name for. Left and right modifier keys share their modifier's name.
std::optional<std::string_view> key_name(UINT virtual_key);

// Every virtual key carrying `name`; empty for a name the program doesn't know.
std::vector<UINT> virtual_keys(std::string_view name);

// Which modifier a virtual key is, as an index into platform::MODIFIER_NAMES (ctrl, shift, alt,
// windows), or nothing for any other key.
std::optional<std::size_t> modifier_index(UINT virtual_key);

// Both sides of each modifier, and the side-less codes that injected input may carry.
inline constexpr std::array<UINT, 11> MODIFIER_KEYS = {
    VK_LCONTROL, VK_RCONTROL, VK_CONTROL, VK_LSHIFT, VK_RSHIFT, VK_SHIFT,
    VK_LMENU,    VK_RMENU,    VK_MENU,    VK_LWIN,   VK_RWIN};

// Which of MODIFIER_KEYS are down now, one bit each.
std::uint16_t modifier_keys_down();

}  // namespace win32
