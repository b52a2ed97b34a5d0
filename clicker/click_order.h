#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "clicker/screen_geometry.h"
#include "platform/clicker.h"

namespace clicker {

// One click as the main window asks for it.
struct ClickOrder {
  std::string button;             // lower case, as the clicker takes it
  bool double_click = false;      // every click type but "single" is a double click
  std::optional<ScreenPoint> at;  // "Pick location": move the pointer there first
};

// What the main window's choices mean; throws std::runtime_error for an X or Y that is not a
// whole number (only consulted in "pick" mode, where empty means 0).
ClickOrder click_order(std::string_view button, std::string_view type, std::string_view cursor_mode,
                       std::string_view x, std::string_view y);

void carry_out(const ClickOrder& order, platform::SyntheticClicker& clicker);

}  // namespace clicker
