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

void KeyGate::set_chords(const std::vector<GateChord>& chords) {
  chord_count_ = std::min(chords.size(), MAX_CHORDS);
  std::copy_n(chords.begin(), chord_count_, chords_.begin());
}

std::optional<std::size_t> KeyGate::chord_index(KeyCode key, ModifierBits held) const {
  for (std::size_t i = 0; i < chord_count_; ++i) {
    if (chords_[i].key == key && chords_[i].modifiers == held) return i;
  }
  return std::nullopt;
}

KeyGate::Verdict KeyGate::take(KeyCode key, ModifierBits held, bool captured) {
  taken_.set(key);
  return {.consume = true, .captured = captured, .cover = (held & (ALT_BIT | WINDOWS_BIT)) != 0};
}

KeyGate::Verdict KeyGate::on_key(KeyCode key, bool down, ModifierBits held) {
  if (!down) {
    const bool was_taken = taken_.test(key);
    taken_.reset(key);
    passed_.reset(key);
    return {.consume = was_taken};
  }
  // Auto-repeat goes the way its press went.
  if (taken_.test(key)) return {.consume = true};
  if (passed_.test(key)) return {.consume = chord_index(key, held).has_value()};
  if (capture_armed_ && capturable_.test(key)) {
    capture_armed_ = false;
    return take(key, held, true);
  }
  if (chord_index(key, held)) return take(key, held, false);
  passed_.set(key);
  return {};
}

}  // namespace platform
