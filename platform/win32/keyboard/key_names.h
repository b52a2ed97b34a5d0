#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/win32/hooks/modifier_keys.h"

namespace win32 {

// The lower-case name of a virtual key ("f6", "a", "page up", "num 0", "ctrl"), or nothing for a
// key the program has no name for. Left and right modifier keys share their modifier's name.
std::optional<std::string_view> key_name(UINT virtual_key);

// Every virtual key carrying `name`; empty for a name the program doesn't know.
std::vector<UINT> virtual_keys(std::string_view name);

// Which modifier a virtual key is, as an index into platform::MODIFIER_NAMES (ctrl, shift, alt,
// windows), or nothing for any other key.
std::optional<std::size_t> modifier_index(UINT virtual_key);

}  // namespace win32
