#pragma once

#include <optional>
#include <string>

namespace macro {

// One recorded pointer move ("move") or button event ("click").
struct RecordedEvent {
  std::string type;
  int x = 0;
  int y = 0;
  double time = 0.0;
  std::optional<bool> button_pressed;  // moves only
  std::optional<bool> pressed;         // clicks only
};

}  // namespace macro
