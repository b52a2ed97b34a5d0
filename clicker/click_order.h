#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/clicker.h"
#include "platform/screen_geometry.h"

namespace clicker {

// The main window's texts that make up one click, as the worker has read them.
struct ClickTexts {
  std::string button, type, cursor_mode, x, y;
};

// One click as the main window asks for it.
struct ClickOrder {
  std::string button;                       // lower case, as the clicker takes it
  bool double_click = false;                // every click type but "single" is a double click
  std::optional<platform::ScreenPoint> at;  // "Pick location": the click lands there
};

// What the main window's choices mean; throws std::runtime_error for an X or Y that is not a
// whole number (only consulted in "pick" mode, where empty means 0).
ClickOrder click_order(const ClickTexts& texts);

void carry_out(const ClickOrder& order, platform::SyntheticClicker& clicker);

}  // namespace clicker
