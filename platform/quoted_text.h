#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// A user's text as a message quotes it: in double quotes, and cut after QUOTED_TEXT_LIMIT
// characters with "…", so that a pasted page can't make a message box wider than the screen.
inline constexpr std::size_t QUOTED_TEXT_LIMIT = 40;
std::string quoted(std::string_view text);

}  // namespace platform
