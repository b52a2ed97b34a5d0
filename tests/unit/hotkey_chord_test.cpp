#include "platform/hotkey_chord.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "clicker/hotkey_capture.h"
#include "platform/hotkey_press.h"

namespace {

using platform::HotkeyChord;
using platform::KeyEvent;

TEST(HotkeyNames, ParsesRegisteredTexts) {
  struct Case {
    const char* text;
    std::optional<HotkeyChord> expected_hotkey;
  };
  const std::vector<Case> cases = {
      {"f6", HotkeyChord{"f6", {}}},
      {"F7", HotkeyChord{"f7", {}}},
      {"ctrl+shift+a", HotkeyChord{"a", {"ctrl", "shift"}}},
      {"shift+ctrl+a", HotkeyChord{"a", {"ctrl", "shift"}}},  // kept in the canonical order
      {"windows+alt+page up", HotkeyChord{"page up", {"alt", "windows"}}},
      {"ctrl+num +", HotkeyChord{"num +", {"ctrl"}}},  // a "+" inside the key name
      {"ctrl", HotkeyChord{"ctrl", {}}},               // a modifier on its own is a key
      {"ctrl+shift", HotkeyChord{"shift", {"ctrl"}}},
      {"", std::nullopt},
      {"ctrl+", std::nullopt},
      {"ctrl+ctrl+a", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::parse_hotkey(c.text), c.expected_hotkey) << c.text;
}

TEST(HotkeyNames, TextOfAKeyEventIsUpperCaseWithModifiersFirst) {
  EXPECT_EQ(clicker::hotkey_text({"a", {}, true}), "A");
  EXPECT_EQ(clicker::hotkey_text({"f7", {}, true}), "F7");
  EXPECT_EQ(clicker::hotkey_text({"a", {"ctrl", "shift"}, true}), "CTRL+SHIFT+A");
  EXPECT_EQ(clicker::hotkey_text({"page down", {"windows"}, true}), "WINDOWS+PAGE DOWN");
  // What a capture writes registers as the same hotkey again.
  EXPECT_EQ(platform::parse_hotkey(platform::to_lower("CTRL+SHIFT+A")),
            (HotkeyChord{"a", {"ctrl", "shift"}}));
}

// Auto-repeat is what the keyboard gate says it is; the key a capture took is no hotkey press.
TEST(HotkeyPress, NewPressesWithExactlyTheModifiersFire) {
  const HotkeyChord chord{"a", {"ctrl", "shift"}};
  struct Case {
    KeyEvent event;
    bool fires;
  };
  const std::vector<Case> cases = {
      {{"a", {"ctrl", "shift"}, true}, true},
      {{"a", {"shift", "ctrl"}, true}, true},
      {{"a", {}, true}, false},
      {{"a", {"ctrl"}, true}, false},
      {{"a", {"ctrl", "shift", "alt"}, true}, false},
      {{"b", {"ctrl", "shift"}, true}, false},
      {{"a", {"ctrl", "shift"}, false}, false},              // the release
      {{"a", {"ctrl", "shift"}, true, false, true}, false},  // auto-repeat
      {{"a", {"ctrl", "shift"}, true, true, false}, false},  // taken by a capture
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(platform::is_hotkey_press(chord, cases[i].event), cases[i].fires) << "case " << i;
  }
  EXPECT_EQ(platform::hotkey_name(chord), "ctrl+shift+a");
}

TEST(HotkeyCapture, TakesOnlyThePressTheHooksTookWhileWaiting) {
  struct Case {
    const char* button_text;
    KeyEvent event;
    std::optional<std::string> captured;
  };
  const Case cases[] = {
      {"Press any key...", {"f7", {}, true, true}, "F7"},
      {"Press any key...", {"a", {"ctrl", "shift"}, true, true}, "CTRL+SHIFT+A"},
      {"Press any key...", {"page down", {"windows"}, true, true}, "WINDOWS+PAGE DOWN"},
      {"Start / Stop", {"f7", {}, true, true}, std::nullopt},
      // The auto-repeat of Enter held down since it pressed the capture button: not taken.
      {"Press any key...", {"enter", {}, true, false}, std::nullopt},
      {"Press any key...", {"space", {}, false, false}, std::nullopt},
      // A chord's modifiers go down first, each alone or with those before it: none ends the
      // capture, the chord's key does.
      {"Press any key...", {"ctrl", {}, true, false}, std::nullopt},
      {"Press any key...", {"windows", {"ctrl", "shift", "alt"}, true, false}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(clicker::captured_hotkey(c.button_text, c.event), c.captured)
        << c.button_text << ' ' << c.event.name;
  }
}

TEST(HotkeyCapture, RunButtonsTellTheRegisteredHotkeyOrNone) {
  EXPECT_EQ(clicker::run_button_text("Start", "F6"), "Start (F6)");
  EXPECT_EQ(clicker::run_button_text("Stop", "CTRL+SHIFT+A"), "Stop (CTRL+SHIFT+A)");
  EXPECT_EQ(clicker::run_button_text("Start", std::nullopt), "Start (no hotkey)");
}

}  // namespace
