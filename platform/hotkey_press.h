#pragma once

#include "platform/hotkey_chord.h"
#include "platform/keyboard_hooks.h"

namespace platform {

// Whether the event's held modifiers are exactly those of the hotkey, no more and no fewer.
bool modifiers_match(const HotkeyChord& hotkey, const platform::KeyEvent& event);

// What one key event does to a registered hotkey. `held` says whether the hotkey's key is down;
// a key-down while it is already down is auto-repeat, not a new press.
struct PressOutcome {
  bool held = false;
  bool fires = false;
};
PressOutcome on_hotkey_event(const HotkeyChord& hotkey, bool held, const platform::KeyEvent& event);

}  // namespace platform
