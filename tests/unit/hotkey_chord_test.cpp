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

TEST(HotkeyPress, NewPressesFireAndAutoRepeatDoesNot) {
  const HotkeyChord f6{"f6", {}};
  struct Step {
    KeyEvent event;
    bool held_after;
    bool fires;
  };
  const std::vector<Step> steps = {
      {{"f6", {}, true}, true, true},     // press
      {{"f6", {}, true}, true, false},    // auto-repeat while held
      {{"f6", {}, true}, true, false},    // more of it
      {{"a", {}, true}, true, false},     // another key: no change
      {{"f6", {}, false}, false, false},  // release
      {{"f6", {}, true}, true, true},     // a new press
  };
  bool held = false;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const auto outcome = platform::on_hotkey_event(f6, held, steps[i].event);
    EXPECT_EQ(outcome.held, steps[i].held_after) << "step " << i;
    EXPECT_EQ(outcome.fires, steps[i].fires) << "step " << i;
    held = outcome.held;
  }
}

TEST(HotkeyPress, ModifiersMustMatchExactly) {
  const HotkeyChord chord{"a", {"ctrl", "shift"}};
  const auto fires = [&](std::vector<std::string> modifiers) {
    return platform::on_hotkey_event(chord, false, {"a", std::move(modifiers), true}).fires;
  };
  EXPECT_TRUE(fires({"ctrl", "shift"}));
  EXPECT_TRUE(fires({"shift", "ctrl"}));
  EXPECT_FALSE(fires({}));
  EXPECT_FALSE(fires({"ctrl"}));
  EXPECT_FALSE(fires({"ctrl", "shift", "alt"}));
  EXPECT_FALSE(platform::on_hotkey_event({"f6", {}}, false, {"f6", {"ctrl"}, true}).fires);
  // A press that didn't fire for want of modifiers still holds the key: its repeats don't fire
  // once the modifiers are added.
  EXPECT_TRUE(platform::on_hotkey_event(chord, false, {"a", {}, true}).held);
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
