#pragma once

#include <optional>
#include <string>
#include <string_view>

// The two global keys of the recorder and the player, registered beside the start/stop hotkey.
namespace macro {

inline constexpr std::string_view PLAYBACK_HOTKEY = "CTRL+1";  // starts or stops a playback
inline constexpr std::string_view RECORD_HOTKEY = "CTRL+3";    // starts or stops a recording

// Why `hotkey` can't be the start/stop hotkey, or nothing when it can: it would be one of the
// two keys above, whose presses would then do two things at once.
[[nodiscard]] std::optional<std::string> reserved_hotkey_reason(std::string_view hotkey);

}  // namespace macro
