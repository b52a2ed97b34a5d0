#include "clicker/hotkey_capture.h"

#include "platform/hotkey_chord.h"

namespace clicker {

std::string hotkey_text(const platform::KeyEvent& event) {
  std::string text;
  for (const std::string& modifier : event.modifiers) text += platform::to_upper(modifier) + "+";
  return text + platform::to_upper(event.name);
}

std::optional<std::string> captured_hotkey(std::string_view capture_button_text,
                                           const platform::KeyEvent& event) {
  if (capture_button_text != CAPTURE_WAITING_TEXT || !event.down || !event.captured) {
    return std::nullopt;
  }
  if (platform::modifier_index(event.name)) return std::nullopt;
  return hotkey_text(event);
}

std::string run_button_text(std::string_view action, const std::optional<std::string>& registered) {
  return std::string(action) + " (" + (registered ? *registered : std::string("no hotkey")) + ")";
}

}  // namespace clicker
