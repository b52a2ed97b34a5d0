#include "platform/win32/keyboard/key_names.h"

#include <array>
#include <string>

#include "platform/hotkey_chord.h"

namespace win32 {

namespace {

struct NamedKey {
  UINT virtual_key;
  std::string_view name;
};

// Keys whose name isn't made from their code (letters, digits, function and numpad digits are).
constexpr std::array NAMED_KEYS = {
    NamedKey{VK_BACK, "backspace"},
    NamedKey{VK_TAB, "tab"},
    NamedKey{VK_CLEAR, "clear"},
    NamedKey{VK_RETURN, "enter"},
    NamedKey{VK_SHIFT, "shift"},
    NamedKey{VK_CONTROL, "ctrl"},
    NamedKey{VK_MENU, "alt"},
    NamedKey{VK_PAUSE, "pause"},
    NamedKey{VK_CAPITAL, "caps lock"},
    NamedKey{VK_ESCAPE, "esc"},
    NamedKey{VK_SPACE, "space"},
    NamedKey{VK_PRIOR, "page up"},
    NamedKey{VK_NEXT, "page down"},
    NamedKey{VK_END, "end"},
    NamedKey{VK_HOME, "home"},
    NamedKey{VK_LEFT, "left"},
    NamedKey{VK_UP, "up"},
    NamedKey{VK_RIGHT, "right"},
    NamedKey{VK_DOWN, "down"},
    NamedKey{VK_SELECT, "select"},
    NamedKey{VK_PRINT, "print"},
    NamedKey{VK_EXECUTE, "execute"},
    NamedKey{VK_SNAPSHOT, "print screen"},
    NamedKey{VK_INSERT, "insert"},
    NamedKey{VK_DELETE, "delete"},
    NamedKey{VK_HELP, "help"},
    NamedKey{VK_LWIN, "windows"},
    NamedKey{VK_RWIN, "windows"},
    NamedKey{VK_APPS, "menu"},
    NamedKey{VK_SLEEP, "sleep"},
    NamedKey{VK_MULTIPLY, "num *"},
    NamedKey{VK_ADD, "num +"},
    NamedKey{VK_SEPARATOR, "separator"},
    NamedKey{VK_SUBTRACT, "num -"},
    NamedKey{VK_DECIMAL, "num ."},
    NamedKey{VK_DIVIDE, "num /"},
    NamedKey{VK_NUMLOCK, "num lock"},
    NamedKey{VK_SCROLL, "scroll lock"},
    NamedKey{VK_LSHIFT, "shift"},
    NamedKey{VK_RSHIFT, "shift"},
    NamedKey{VK_LCONTROL, "ctrl"},
    NamedKey{VK_RCONTROL, "ctrl"},
    NamedKey{VK_LMENU, "alt"},
    NamedKey{VK_RMENU, "alt"},
    NamedKey{VK_BROWSER_BACK, "browser back"},
    NamedKey{VK_BROWSER_FORWARD, "browser forward"},
    NamedKey{VK_BROWSER_REFRESH, "browser refresh"},
    NamedKey{VK_BROWSER_STOP, "browser stop"},
    NamedKey{VK_BROWSER_SEARCH, "browser search"},
    NamedKey{VK_BROWSER_FAVORITES, "browser favorites"},
    NamedKey{VK_BROWSER_HOME, "browser home"},
    NamedKey{VK_VOLUME_MUTE, "volume mute"},
    NamedKey{VK_VOLUME_DOWN, "volume down"},
    NamedKey{VK_VOLUME_UP, "volume up"},
    NamedKey{VK_MEDIA_NEXT_TRACK, "next track"},
    NamedKey{VK_MEDIA_PREV_TRACK, "previous track"},
    NamedKey{VK_MEDIA_STOP, "stop media"},
    NamedKey{VK_MEDIA_PLAY_PAUSE, "play/pause media"},
    NamedKey{VK_LAUNCH_MAIL, "launch mail"},
    NamedKey{VK_LAUNCH_MEDIA_SELECT, "select media"},
    NamedKey{VK_LAUNCH_APP1, "launch app1"},
    NamedKey{VK_LAUNCH_APP2, "launch app2"},
    NamedKey{VK_OEM_1, ";"},
    NamedKey{VK_OEM_PLUS, "="},
    NamedKey{VK_OEM_COMMA, ","},
    NamedKey{VK_OEM_MINUS, "-"},
    NamedKey{VK_OEM_PERIOD, "."},
    NamedKey{VK_OEM_2, "/"},
    NamedKey{VK_OEM_3, "`"},
    NamedKey{VK_OEM_4, "["},
    NamedKey{VK_OEM_5, "\\"},
    NamedKey{VK_OEM_6, "]"},
    NamedKey{VK_OEM_7, "'"},
    NamedKey{VK_OEM_102, "<"},
    NamedKey{VK_PLAY, "play"},
    NamedKey{VK_ZOOM, "zoom"},
};

// Names made from the code: "a".."z", "0".."9", "f1".."f24", "num 0".."num 9".
constexpr std::array<std::string_view, 24> F_KEYS = {
    "f1",  "f2",  "f3",  "f4",  "f5",  "f6",  "f7",  "f8",  "f9",  "f10", "f11", "f12",
    "f13", "f14", "f15", "f16", "f17", "f18", "f19", "f20", "f21", "f22", "f23", "f24"};
constexpr std::array<std::string_view, 10> NUM_KEYS = {"num 0", "num 1", "num 2", "num 3", "num 4",
                                                       "num 5", "num 6", "num 7", "num 8", "num 9"};
constexpr std::string_view LETTERS = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view DIGITS = "0123456789";

}  // namespace

std::optional<std::string_view> key_name(UINT vk) {
  if (vk >= 'A' && vk <= 'Z') return LETTERS.substr(vk - 'A', 1);
  if (vk >= '0' && vk <= '9') return DIGITS.substr(vk - '0', 1);
  if (vk >= VK_F1 && vk <= VK_F24) return F_KEYS[vk - VK_F1];
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return NUM_KEYS[vk - VK_NUMPAD0];
  for (const NamedKey& key : NAMED_KEYS) {
    if (key.virtual_key == vk) return key.name;
  }
  return std::nullopt;
}

std::vector<UINT> virtual_keys(std::string_view name) {
  std::vector<UINT> keys;
  for (UINT vk = 1; vk < 256; ++vk) {
    if (key_name(vk) == name) keys.push_back(vk);
  }
  return keys;
}

// The side-less code of a modifier reads as down whenever one of its sides is, but the hook
// reports that side's release under the side's own code only: taken from the state, a side-less
// code would stay down for good after the release. It counts only while neither side does.
std::uint16_t modifier_keys_down() {
  std::uint16_t down = 0;
  for (std::size_t i = 0; i < MODIFIER_KEYS.size(); ++i) {
    if (GetAsyncKeyState(static_cast<int>(MODIFIER_KEYS[i])) & 0x8000) down |= 1U << i;
  }
  // In MODIFIER_KEYS each side-less code follows its two sides.
  for (const std::size_t sideless : {2U, 5U, 8U}) {
    if (down & (0b11U << (sideless - 2))) down &= static_cast<std::uint16_t>(~(1U << sideless));
  }
  return down;
}

std::optional<std::size_t> modifier_index(UINT vk) {
  const auto name = key_name(vk);
  return name ? platform::modifier_index(*name) : std::nullopt;
}

}  // namespace win32
