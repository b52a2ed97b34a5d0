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

// A key code of the keyboard hook facility (a virtual key on Windows), below 256.
using KeyCode = std::uint8_t;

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
// consumed, which the system would take for presses of the registered hotkey. Small and free of
// allocation: it decides inside a hook procedure.
class KeyGate {
 public:
  static constexpr std::size_t MAX_CHORDS = 8;

  // What to do with one event. `cover` asks for a neutral key to be sent: a consumed press
  // with Alt or Windows held would leave that modifier's press and release alone together,
  // which the system takes for a tap of the modifier (a menu or the Start menu opens).
  struct Verdict {
    bool consume = false;
    bool captured = false;  // this press is the one the capture took
    bool cover = false;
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
  void resume(const std::bitset<256>& down) {
    taken_ &= down;
    passed_ = down & ~taken_;
  }

  // A non-modifier key's event, with the modifiers held at that moment.
  Verdict on_key(KeyCode key, bool down, ModifierBits held);

  // Which of the chords the key pressed with `held` is, if any.
  std::optional<std::size_t> chord_index(KeyCode key, ModifierBits held) const;

 private:
  Verdict take(KeyCode key, ModifierBits held, bool captured);

  std::array<GateChord, MAX_CHORDS> chords_{};
  std::size_t chord_count_ = 0;
  std::bitset<256> capturable_;
  bool capture_armed_ = false;
  std::bitset<256> taken_;   // pressed and consumed, until the release
  std::bitset<256> passed_;  // pressed and passed on, until the release
};

}  // namespace platform
