#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace clicker {

// The count step after a wait in "Repeat" mode, for the text of the count field (empty counts
// as 1): the text to leave in the field when clicks remain, or none when the run ends (count
// used up or not a whole number; the field then keeps its text).
std::optional<std::string> remaining_count(std::string_view text);

}  // namespace clicker
