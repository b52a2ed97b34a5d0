#include "platform/key_gate.h"

#include <algorithm>

#include "platform/hotkey_chord.h"

namespace platform {

ModifierBits modifier_bits(const std::vector<std::string>& names) {
  ModifierBits bits = 0;
  for (const std::string& name : names) {
    if (const auto index = modifier_index(name)) bits |= static_cast<ModifierBits>(1U << *index);
  }
  return bits;
}

ModifierBits held_modifiers(ModifierKeys keys) {
  ModifierBits held = 0;
  for (std::size_t i = 0; i < MODIFIER_KEY_COUNT; ++i) {
    if ((keys >> i) & 1U) held |= static_cast<ModifierBits>(1U << (i / 3));
  }
  return held;
}

ModifierKeys left_keys(ModifierBits modifiers) {
  ModifierKeys keys = 0;
  for (std::size_t m = 0; m < MODIFIER_NAMES.size(); ++m) {
    if ((modifiers >> m) & 1U) keys |= static_cast<ModifierKeys>(1U << (m * 3));
  }
  return keys;
}

void KeyGate::set_chords(const std::vector<GateChord>& chords) {
  chord_count_ = std::min(chords.size(), MAX_CHORDS);
  std::copy_n(chords.begin(), chord_count_, chords_.begin());
  chord_keys_.reset();
  for (std::size_t i = 0; i < chord_count_; ++i) chord_keys_.set(chords_[i].key);
}

std::optional<std::size_t> KeyGate::chord_index(KeyCode key, ModifierBits held) const {
  for (std::size_t i = 0; i < chord_count_; ++i) {
    if (chords_[i].key == key && chords_[i].modifiers == held) return i;
  }
  return std::nullopt;
}

KeyGate::Verdict KeyGate::on_modifier(std::size_t key_bit, bool down) {
  const auto bit = static_cast<ModifierKeys>(1U << key_bit);
  modifier_keys_ = down ? (modifier_keys_ | bit) : (modifier_keys_ & ~bit);
  return {.held = held()};
}

KeyGate::Verdict KeyGate::on_key(KeyCode key, bool down, std::uint32_t time_ms,
                                 const SystemKeys& system) {
  if (down) return on_press(key, time_ms, system);
  const bool was_taken = taken_.test(key);
  taken_.reset(key);
  passed_.reset(key);
  return {.consume = was_taken, .held = held()};
}

// A press the gate may take: a hotkey's key with any modifiers, or any key a waiting capture may
// take. Only for these is the system asked.
bool KeyGate::may_take(KeyCode key) const {
  return chord_keys_.test(key) || (capture_armed_ && capturable_.test(key));
}

// Whether a key the record has down still is, so that this key-down is its auto-repeat. A key
// that passed is in the system's state; a key the gate consumed never got there, and its
// auto-repeats come close together, so a long silence means a release went unseen.
bool KeyGate::still_down(KeyCode key, std::uint32_t time_ms, const SystemKeys& system) const {
  if (system.key_down(key)) return true;
  return taken_.test(key) && time_ms - taken_at_[key] <= REPEAT_GAP_MS;
}

KeyGate::Verdict KeyGate::on_press(KeyCode key, std::uint32_t time_ms, const SystemKeys& system) {
  const bool takeable = may_take(key);
  // The record of the modifiers is corrected wherever the system says otherwise.
  if (takeable) modifier_keys_ = system.modifier_keys();
  const ModifierBits now_held = held();
  if (taken_.test(key) || passed_.test(key)) {
    // A key that can't be taken goes on passing, its auto-repeat unexamined.
    if (!takeable && !taken_.test(key)) return {.repeat = true, .held = now_held};
    if (still_down(key, time_ms, system)) {
      if (passed_.test(key)) {
        return {
            .consume = chord_index(key, now_held).has_value(), .repeat = true, .held = now_held};
      }
      taken_at_[key] = time_ms;
      return {.consume = true, .repeat = true, .held = now_held};
    }
    taken_.reset(key);
    passed_.reset(key);
  }
  if (capture_armed_ && capturable_.test(key)) {
    capture_armed_ = false;
    return take(key, time_ms, true);
  }
  if (chord_index(key, now_held)) return take(key, time_ms, false);
  passed_.set(key);
  return {.held = now_held};
}

KeyGate::Verdict KeyGate::take(KeyCode key, std::uint32_t time_ms, bool captured) {
  taken_.set(key);
  taken_at_[key] = time_ms;
  const ModifierBits now_held = held();
  return {.consume = true,
          .captured = captured,
          .cover = (now_held & (ALT_BIT | WINDOWS_BIT)) != 0,
          .held = now_held};
}

}  // namespace platform
