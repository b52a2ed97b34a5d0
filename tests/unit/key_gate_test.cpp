#include "platform/key_gate.h"

#include <gtest/gtest.h>

#include <bitset>
#include <vector>

// What the keyboard hook consumes, step by step: each step is one key event and what the gate
// says of it.
namespace {

using platform::KeyGate;

constexpr platform::KeyCode F6 = 0x75;
constexpr platform::KeyCode KEY_1 = 0x31;
constexpr platform::KeyCode KEY_A = 0x41;
constexpr platform::KeyCode UNNAMED = 0xE8;
constexpr platform::ModifierBits CTRL = 1;
constexpr platform::ModifierBits ALT = platform::ALT_BIT;

struct Step {
  platform::KeyCode key;
  bool down;
  platform::ModifierBits held;
  bool consume;
  bool captured = false;
  bool cover = false;
};

void run(KeyGate& gate, const std::vector<Step>& steps) {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& s = steps[i];
    const auto verdict = gate.on_key(s.key, s.down, s.held);
    EXPECT_EQ(verdict.consume, s.consume) << "step " << i;
    EXPECT_EQ(verdict.captured, s.captured) << "step " << i;
    EXPECT_EQ(verdict.cover, s.cover) << "step " << i;
  }
}

KeyGate gate_with(const std::vector<platform::GateChord>& chords) {
  KeyGate gate;
  gate.set_chords(chords);
  std::bitset<256> capturable;
  for (platform::KeyCode key : {F6, KEY_1, KEY_A}) capturable.set(key);
  gate.set_capturable(capturable);
  return gate;
}

TEST(KeyGate, AHotkeysPressRepeatsAndReleaseAreConsumedOnlyWithItsExactModifiers) {
  KeyGate gate = gate_with({{F6, 0}, {KEY_1, CTRL}});
  run(gate, {
                {F6, true, 0, true},   // press
                {F6, true, 0, true},   // auto-repeat
                {F6, false, 0, true},  // release
                {F6, true, CTRL, false},
                {F6, true, CTRL, false},  // its auto-repeat goes the way of its press
                {F6, false, CTRL, false},
                {KEY_1, true, CTRL, true},
                {KEY_1, false, 0, true},  // Ctrl let go first: the release is still the hotkey's
                {KEY_1, true, 0, false},
                {KEY_1, false, 0, false},
                {KEY_A, true, 0, false},
                {KEY_A, false, 0, false},
            });
}

// No program is left with half a key press: a press that went on before its key became a
// hotkey gets its release (its auto-repeats, which the system would take for presses of the
// hotkey, are consumed), and a press taken before the chords change is taken to its end.
TEST(KeyGate, APressKeepsTheWayItWentWhenTheHotkeysChange) {
  KeyGate gate = gate_with({});
  run(gate, {{F6, true, 0, false}});
  gate.set_chords({{F6, 0}});
  run(gate,
      {{F6, true, 0, true}, {F6, true, CTRL, false}, {F6, false, 0, false}, {F6, true, 0, true}});
  gate.set_chords({});
  run(gate, {{F6, true, 0, true}, {F6, false, 0, true}, {F6, true, 0, false}});
}

TEST(KeyGate, ACaptureTakesOneNamedKeyThatWasNotAlreadyDown) {
  KeyGate gate = gate_with({{F6, 0}});
  run(gate, {{KEY_A, true, 0, false}});  // held since before the capture
  gate.arm_capture(true);
  run(gate, {
                {KEY_A, true, 0, false},  // its auto-repeat is not the capture's
                {KEY_A, false, 0, false},
                {UNNAMED, true, 0, false},  // a key without a name can't be a hotkey
                {UNNAMED, false, 0, false},
                {KEY_1, true, CTRL, true, true},
                {KEY_1, true, CTRL, true},
                {KEY_1, false, CTRL, true},
                {KEY_1, true, CTRL, false},  // one key per capture
                {KEY_1, false, CTRL, false},
            });
  EXPECT_FALSE(gate.capture_armed());
  // The capture comes first, also for a hotkey's own key.
  gate.arm_capture(true);
  run(gate, {{F6, true, 0, true, true}, {F6, false, 0, true}});
}

// A consumed press with Alt or Windows held asks for a neutral key, so that the modifier's own
// press and release don't make a tap of it (a menu, the Start menu).
TEST(KeyGate, AConsumedPressWithAltOrWindowsHeldAsksForCover) {
  KeyGate gate = gate_with({{F6, ALT}, {F6, platform::WINDOWS_BIT}, {F6, CTRL}});
  for (const platform::ModifierBits held : {ALT, platform::WINDOWS_BIT}) {
    run(gate,
        {{F6, true, held, true, false, true}, {F6, true, held, true}, {F6, false, held, true}});
  }
  run(gate, {{F6, true, CTRL, true}, {F6, false, CTRL, true}});
  gate.arm_capture(true);
  run(gate, {{KEY_A, true, ALT, true, true, true}, {KEY_A, false, ALT, true}});
}

// The hook starts again from the keyboard as it is: a taken key let go meanwhile is free again,
// and a key held that the gate never saw passes until its release.
TEST(KeyGate, ResumingFollowsTheKeysDownNow) {
  KeyGate gate = gate_with({{F6, 0}});
  run(gate, {{F6, true, 0, true}, {KEY_1, true, 0, false}});
  std::bitset<256> down;
  down.set(KEY_A);
  gate.resume(down);
  gate.set_chords({});
  run(gate, {{F6, true, 0, false},
             {F6, false, 0, false},
             {KEY_A, true, 0, false},
             {KEY_A, false, 0, false}});
}

}  // namespace
