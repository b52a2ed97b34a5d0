#include "platform/hotkey_press.h"

#include <bitset>

namespace platform {

namespace {

// The modifiers as a set, so that their order doesn't matter; an unknown name sets the extra
// bit, which makes the set unequal to any hotkey's.
std::bitset<MODIFIER_NAMES.size() + 1> modifier_set(const std::vector<std::string>& names) {
  std::bitset<MODIFIER_NAMES.size() + 1> set;
  for (const std::string& name : names)
    set.set(modifier_index(name).value_or(MODIFIER_NAMES.size()));
  return set;
}

}  // namespace

bool modifiers_match(const HotkeyChord& hotkey, const platform::KeyEvent& event) {
  return modifier_set(hotkey.modifiers) == modifier_set(event.modifiers);
}

bool is_hotkey_press(const HotkeyChord& hotkey, const platform::KeyEvent& event) {
  return event.down && !event.repeat && !event.captured && event.name == hotkey.key &&
         modifiers_match(hotkey, event);
}

std::string hotkey_name(const HotkeyChord& hotkey) {
  std::string text;
  for (const std::string& modifier : hotkey.modifiers) text += modifier + "+";
  return text + hotkey.key;
}

}  // namespace platform
