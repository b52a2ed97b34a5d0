#include "clicker/hotkey_capture.h"

#include "clicker/hotkey_names.h"

namespace clicker {

std::optional<std::string> captured_hotkey(std::string_view capture_button_text,
                                           const platform::KeyEvent& event) {
  if (capture_button_text != CAPTURE_WAITING_TEXT || !event.down) return std::nullopt;
  return hotkey_text(event);
}

std::string run_button_text(std::string_view action, const std::optional<std::string>& registered) {
  return std::string(action) + " (" + (registered ? *registered : std::string("no hotkey")) + ")";
}

}  // namespace clicker
