#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The modifiers held, one bit each in the order of MODIFIER_NAMES (ctrl 1, shift 2, alt 4,
// windows 8).
using ModifierBits = std::uint8_t;
inline constexpr ModifierBits ALT_BIT = 4;
inline constexpr ModifierBits WINDOWS_BIT = 8;
// The bits of the named modifiers; names that are no modifier's are left out.
ModifierBits modifier_bits(const std::vector<std::string>& names);

// The modifier keys down, one bit per key: three keys per modifier (its two sides and a code
// without a side), in the order of MODIFIER_NAMES, so that a key's bit divided by 3 is its
// modifier's index.
using ModifierKeys = std::uint16_t;
inline constexpr std::size_t MODIFIER_KEY_COUNT = 12;
// The modifiers that the keys down hold.
ModifierBits held_modifiers(ModifierKeys keys);
// The left-hand keys of the modifiers.
ModifierKeys left_keys(ModifierBits modifiers);

// A key code of the keyboard hook facility (a virtual key on Windows), below 256.
using KeyCode = std::uint8_t;

// What the system itself says of the keyboard: the second witness beside the hook's own record,
// which misses what the system hides from a hook (a release made on the secure desktop, or while
// an elevated program has the focus). Read only for a press the gate may take, so that every
// other key passes at the cost of the record alone.
class SystemKeys {
 public:
  virtual ~SystemKeys() = default;
  // The modifier keys down now.
  virtual ModifierKeys modifier_keys() const = 0;
  // Whether the key was down before the event being decided. The system knows only the events
  // that reached it: a key the gate consumed reads as up all along.
  virtual bool key_down(KeyCode key) const = 0;
};

// A key the gate takes: pressed with exactly these modifiers.
struct GateChord {
  KeyCode key = 0;
  ModifierBits modifiers = 0;
};

// What the keyboard hook does with a key event before any program gets it. The press of one of
// the program's hotkeys, or of the key a waiting capture takes, is the program's alone: that
// press, its auto-repeats and its release are consumed. Everything else passes, the modifier
// keys always (held with a hotkey, they still reach the program that saw them go down). A key
// that was already down when it became a hotkey keeps its press and gets its release, so no
// program is left with half a key press; only its auto-repeats with the hotkey's modifiers are
// consumed, which the system would take for presses of the registered hotkey.
//
// The gate keeps its own record of the keys down, from the events it is given, and confirms it
// with the system before it acts on it: the modifiers held with a press it may take, and a key
// it believes down when that key goes down again (a new press after a release it never saw, or
// an auto-repeat). Small and free of allocation: it decides inside a hook procedure.
class KeyGate {
 public:
  static constexpr std::size_t MAX_CHORDS = 8;
  // Auto-repeat comes at most this long after the key's previous press or repeat: the longest
  // first delay a keyboard can be set to is a second, and X servers wait 660 ms by default.
  static constexpr std::uint32_t REPEAT_GAP_MS = 1500;

  // What to do with one event. `cover` asks for a neutral key to be sent: a consumed press
  // with Alt or Windows held would leave that modifier's press and release alone together,
  // which the system takes for a tap of the modifier (a menu or the Start menu opens).
  struct Verdict {
    bool consume = false;
    bool captured = false;  // this press is the one the capture took
    bool cover = false;
    // A key-down of a key already down. Whoever counts presses takes the gate's word for it:
    // a key the record had down whose release went unseen is pressed anew.
    bool repeat = false;
    ModifierBits held = 0;  // the modifiers held with the event, as confirmed
  };

  // Replaces the hotkeys; chords past MAX_CHORDS are left to pass. Keys already taken stay
  // taken until their release.
  void set_chords(const std::vector<GateChord>& chords);
  // Which keys a capture may take: the keys with a name that are no modifier.
  void set_capturable(const std::bitset<256>& keys) { capturable_ = keys; }
  // While armed, the next press of a capturable key is taken, and the capture disarms itself.
  void arm_capture(bool armed) { capture_armed_ = armed; }
  bool capture_armed() const { return capture_armed_; }
  // The keys down when the hook starts (again): those the gate took stay taken, the others pass
  // until their release; a taken key that was let go meanwhile is taken no more.
  void resume(const std::bitset<256>& down, ModifierKeys modifier_keys) {
    taken_ &= down;
    passed_ = down & ~taken_;
    modifier_keys_ = modifier_keys;
  }

  // A modifier key's event (its bit in ModifierKeys): it always passes.
  Verdict on_modifier(std::size_t key_bit, bool down);
  // Where the feed gives the modifiers with every key instead of their own events.
  void set_modifier_keys(ModifierKeys keys) { modifier_keys_ = keys; }
  // A non-modifier key's event, at `time_ms` (the system's time stamp of the event).
  Verdict on_key(KeyCode key, bool down, std::uint32_t time_ms, const SystemKeys& system);

  // Which of the chords the key pressed with `held` is, if any.
  std::optional<std::size_t> chord_index(KeyCode key, ModifierBits held) const;
  ModifierBits held() const { return held_modifiers(modifier_keys_); }

 private:
  Verdict on_press(KeyCode key, std::uint32_t time_ms, const SystemKeys& system);
  bool may_take(KeyCode key) const;
  bool still_down(KeyCode key, std::uint32_t time_ms, const SystemKeys& system) const;
  Verdict take(KeyCode key, std::uint32_t time_ms, bool captured);

  std::array<GateChord, MAX_CHORDS> chords_{};
  std::size_t chord_count_ = 0;
  std::bitset<256> chord_keys_;  // the keys of the chords, whatever their modifiers
  std::bitset<256> capturable_;
  bool capture_armed_ = false;
  ModifierKeys modifier_keys_ = 0;
  std::bitset<256> taken_;                     // pressed and consumed, until the release
  std::bitset<256> passed_;                    // pressed and passed on, until the release
  std::array<std::uint32_t, 256> taken_at_{};  // a taken key's last press or repeat
};

}  // namespace platform
