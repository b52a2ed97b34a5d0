#include "platform/key_gate.h"

#include <gtest/gtest.h>

#include <bitset>
#include <cstdint>
#include <vector>

// What the keyboard hook consumes, step by step: each step is one key event and what the gate
// says of it. The system's own key state comes from a stand-in that follows every event, those
// the gate is not given too, as Windows' asynchronous key state does: a key the gate consumed
// never reaches it.
namespace {

using platform::KeyGate;
using platform::ModifierBits;

constexpr platform::KeyCode F6 = 0x75;
constexpr platform::KeyCode KEY_1 = 0x31;
constexpr platform::KeyCode KEY_A = 0x41;
constexpr platform::KeyCode KEY_B = 0x42;
constexpr platform::KeyCode UNNAMED = 0xE8;
constexpr ModifierBits CTRL = 1;
constexpr ModifierBits ALT = platform::ALT_BIT;

class StandInSystem final : public platform::SystemKeys {
 public:
  platform::ModifierKeys modifier_keys() const override { return modifiers_; }
  bool key_down(platform::KeyCode key) const override { return down_.test(key); }
  void set_modifiers(ModifierBits held) { modifiers_ = platform::left_keys(held); }
  void set_key(platform::KeyCode key, bool down) { down_.set(key, down); }

 private:
  platform::ModifierKeys modifiers_ = 0;
  std::bitset<256> down_;
};

// A key event as a keyboard made it: `held` are the modifiers down with it. The gate's record
// follows them (as if it had seen their own events) unless the step says it is left behind.
struct Step {
  platform::KeyCode key;
  bool down;
  ModifierBits held;
  bool consume;
  bool captured = false;
  bool cover = false;
  bool repeat = false;
};

class Feed {
 public:
  explicit Feed(KeyGate& gate) : gate_(gate) {}

  void run(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      SCOPED_TRACE(testing::Message() << "step " << index_++);
      system_.set_modifiers(s.held);
      if (!stale_) gate_.set_modifier_keys(platform::left_keys(s.held));
      const auto verdict = gate_.on_key(s.key, s.down, time_, system_);
      time_ += 10;
      if (!verdict.consume) system_.set_key(s.key, s.down);
      EXPECT_EQ(verdict.consume, s.consume);
      EXPECT_EQ(verdict.captured, s.captured);
      EXPECT_EQ(verdict.cover, s.cover);
      if (s.down) {
        EXPECT_EQ(verdict.repeat, s.repeat);
      }
    }
  }
  // A release the gate is not given (the secure desktop, an elevated program in front): the
  // system has the key up.
  void release_unseen(platform::KeyCode key) { system_.set_key(key, false); }
  // From now on the gate's record of the modifiers is left as it is: their events go unseen.
  void modifiers_unseen() { stale_ = true; }
  void wait_ms(std::uint32_t ms) { time_ += ms; }

 private:
  KeyGate& gate_;
  StandInSystem system_;
  std::uint32_t time_ = 1000;
  int index_ = 0;
  bool stale_ = false;
};

KeyGate gate_with(const std::vector<platform::GateChord>& chords) {
  KeyGate gate;
  gate.set_chords(chords);
  std::bitset<256> capturable;
  for (platform::KeyCode key : {F6, KEY_1, KEY_A, KEY_B}) capturable.set(key);
  gate.set_capturable(capturable);
  return gate;
}

TEST(KeyGate, AHotkeysPressRepeatsAndReleaseAreConsumedOnlyWithItsExactModifiers) {
  KeyGate gate = gate_with({{F6, 0}, {KEY_1, CTRL}});
  Feed(gate).run({
      {F6, true, 0, true},                      // press
      {F6, true, 0, true, false, false, true},  // auto-repeat
      {F6, false, 0, true},                     // release
      {F6, true, CTRL, false},
      {F6, true, CTRL, false, false, false, true},  // its auto-repeat goes the way of its press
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
  Feed feed(gate);
  feed.run({{F6, true, 0, false}});
  gate.set_chords({{F6, 0}});
  feed.run({{F6, true, 0, true, false, false, true},
            {F6, true, CTRL, false, false, false, true},
            {F6, false, 0, false},
            {F6, true, 0, true}});
  gate.set_chords({});
  feed.run({{F6, true, 0, true, false, false, true}, {F6, false, 0, true}, {F6, true, 0, false}});
}

TEST(KeyGate, ACaptureTakesOneNamedKeyThatWasNotAlreadyDown) {
  KeyGate gate = gate_with({{F6, 0}});
  Feed feed(gate);
  feed.run({{KEY_A, true, 0, false}});  // held since before the capture
  gate.arm_capture(true);
  feed.run({
      {KEY_A, true, 0, false, false, false, true},  // its auto-repeat is not the capture's
      {KEY_A, false, 0, false},
      {UNNAMED, true, 0, false},  // a key without a name can't be a hotkey
      {UNNAMED, false, 0, false},
      {KEY_1, true, CTRL, true, true},
      {KEY_1, true, CTRL, true, false, false, true},
      {KEY_1, false, CTRL, true},
      {KEY_1, true, CTRL, false},  // one key per capture
      {KEY_1, false, CTRL, false},
  });
  EXPECT_FALSE(gate.capture_armed());
  // The capture comes first, also for a hotkey's own key.
  gate.arm_capture(true);
  feed.run({{F6, true, 0, true, true}, {F6, false, 0, true}});
}

// A consumed press with Alt or Windows held asks for a neutral key, so that the modifier's own
// press and release don't make a tap of it (a menu, the Start menu).
TEST(KeyGate, AConsumedPressWithAltOrWindowsHeldAsksForCover) {
  KeyGate gate = gate_with({{F6, ALT}, {F6, platform::WINDOWS_BIT}, {F6, CTRL}});
  Feed feed(gate);
  for (const ModifierBits held : {ALT, platform::WINDOWS_BIT}) {
    feed.run({{F6, true, held, true, false, true},
              {F6, true, held, true, false, false, true},
              {F6, false, held, true}});
  }
  feed.run({{F6, true, CTRL, true}, {F6, false, CTRL, true}});
  gate.arm_capture(true);
  feed.run({{KEY_A, true, ALT, true, true, true}, {KEY_A, false, ALT, true}});
}

// The hook starts again from the keyboard as it is: a taken key let go meanwhile is free again,
// and a key held that the gate never saw passes until its release.
TEST(KeyGate, ResumingFollowsTheKeysDownNow) {
  KeyGate gate = gate_with({{F6, 0}});
  Feed feed(gate);
  feed.run({{F6, true, 0, true}, {KEY_1, true, 0, false}});
  std::bitset<256> down;
  down.set(KEY_A);
  gate.resume(down, 0);
  gate.set_chords({});
  feed.run({{F6, true, 0, false},
            {F6, false, 0, false},
            {KEY_A, true, 0, false, false, false, true},
            {KEY_A, false, 0, false}});
}

// Releases the gate never saw: before it takes a press, it asks the system which modifiers are
// down and corrects its record, and a key it believes down is pressed anew once the system has
// it up (a key that passed) or once no auto-repeat can explain the press (a key it consumed,
// which the system never had down).
TEST(KeyGate, ReleasesDroppedFromTheFeedLeaveNoKeyHeld) {
  KeyGate gate = gate_with({{F6, 0}, {KEY_1, CTRL}});
  Feed feed(gate);
  // Ctrl let go unseen: 1 is a plain 1, and F6 the hotkey; other keys pass on the record alone.
  feed.run({{KEY_B, true, CTRL, false}, {KEY_B, false, CTRL, false}});
  feed.modifiers_unseen();
  feed.run({{KEY_1, true, 0, false},
            {KEY_1, false, 0, false},
            {KEY_B, true, 0, false},
            {KEY_B, false, 0, false},
            {F6, true, 0, true},
            {F6, false, 0, true}});
  EXPECT_EQ(gate.held(), 0) << "the record was not corrected";
  // Ctrl pressed unseen: CTRL+1 is taken all the same.
  gate.set_modifier_keys(0);
  feed.run({{KEY_1, true, CTRL, true}, {KEY_1, false, CTRL, true}});

  // F6 taken, its release unseen: auto-repeat goes on close together (the first after up to a
  // second), a press after a silence is a new one.
  KeyGate taken = gate_with({{F6, 0}});
  Feed keys(taken);
  keys.run({{F6, true, 0, true}});
  keys.wait_ms(990);
  keys.run({{F6, true, 0, true, false, false, true}});
  keys.release_unseen(F6);
  keys.wait_ms(KeyGate::REPEAT_GAP_MS);
  keys.run({{F6, true, 0, true, false, false, false}, {F6, false, 0, true}});

  // Ctrl+F6 passed, its release unseen: the system has F6 up, so the next F6 is the hotkey's at
  // once; and a capture takes a key whose release it missed.
  keys.run({{F6, true, CTRL, false}});
  keys.release_unseen(F6);
  keys.run({{F6, true, 0, true}, {F6, false, 0, true}});
  keys.run({{KEY_A, true, 0, false}});
  keys.release_unseen(KEY_A);
  taken.arm_capture(true);
  keys.run({{KEY_A, true, 0, true, true}, {KEY_A, false, 0, true}});
}

}  // namespace
