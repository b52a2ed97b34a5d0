#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/keyboard_hooks.h"

namespace clicker {

// The capture button's texts; the second one also means that a capture is waiting.
inline constexpr std::string_view CAPTURE_IDLE_TEXT = "Start / Stop";
inline constexpr std::string_view CAPTURE_WAITING_TEXT = "Press any key...";

// The hotkey text a key event names: the key in upper case, after the held modifiers in upper
// case, joined by "+" (CTRL+SHIFT+A).
std::string hotkey_text(const platform::KeyEvent& event);

// The hotkey text a capture takes from a key event: only while the capture button says a capture
// is waiting, and only from the press the keyboard hooks took for the capture, which is a key
// going down that is not a modifier key. A chord's modifiers go down first and are held with its
// key, so the capture waits for that key (CTRL+SHIFT+A, not CTRL). The release or the
// auto-repeat of a key that was down before (Space or Enter on the capture button) is no key the
// user pressed for the capture.
std::optional<std::string> captured_hotkey(std::string_view capture_button_text,
                                           const platform::KeyEvent& event);

// The Start or Stop button's text for the hotkey that is registered, or for none.
std::string run_button_text(std::string_view action, const std::optional<std::string>& registered);

}  // namespace clicker
