#pragma once

#include "platform/hotkey_chord.h"
#include "platform/keyboard_hooks.h"

namespace platform {

// Whether the event's held modifiers are exactly those of the hotkey, no more and no fewer.
bool modifiers_match(const HotkeyChord& hotkey, const platform::KeyEvent& event);

// Whether a key event is a press of the hotkey: its key going down with exactly its modifiers,
// and not an auto-repeat. The key a capture took is the capture's alone.
bool is_hotkey_press(const HotkeyChord& hotkey, const platform::KeyEvent& event);

// The text a hotkey is registered by: its modifiers, then its key, joined by "+" ("ctrl+1").
std::string hotkey_name(const HotkeyChord& hotkey);

}  // namespace platform
