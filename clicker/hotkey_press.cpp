#include "clicker/hotkey_press.h"

#include <algorithm>
#include <bitset>

namespace clicker {

namespace {

// The modifiers as a set, so that their order doesn't matter; an unknown name sets no bit and
// makes the set unequal to any hotkey's through `unknown`.
std::bitset<MODIFIER_NAMES.size() + 1> modifier_set(const std::vector<std::string>& names) {
  std::bitset<MODIFIER_NAMES.size() + 1> set;
  for (const std::string& name : names) {
    const auto* found = std::find(MODIFIER_NAMES.begin(), MODIFIER_NAMES.end(), name);
    set.set(static_cast<std::size_t>(found - MODIFIER_NAMES.begin()));
  }
  return set;
}

}  // namespace

bool modifiers_match(const HotkeySpec& hotkey, const platform::KeyEvent& event) {
  return modifier_set(hotkey.modifiers) == modifier_set(event.modifiers);
}

PressOutcome on_hotkey_event(const HotkeySpec& hotkey, bool held, const platform::KeyEvent& event) {
  if (event.name != hotkey.key) return {held, false};
  if (!event.down) return {false, false};
  if (held) return {true, false};
  return {true, modifiers_match(hotkey, event)};
}

}  // namespace clicker
