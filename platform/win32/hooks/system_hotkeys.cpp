#include "platform/win32/hooks/system_hotkeys.h"

#include <algorithm>

namespace win32 {

namespace {

UINT system_modifiers(platform::ModifierBits bits) {
  constexpr std::array<UINT, 4> FLAGS = {MOD_CONTROL, MOD_SHIFT, MOD_ALT, MOD_WIN};
  UINT flags = MOD_NOREPEAT;
  for (std::size_t i = 0; i < FLAGS.size(); ++i) {
    if ((bits >> i) & 1U) flags |= FLAGS[i];
  }
  return flags;
}

// Ids from 1: the index of the chord, plus one.
int id_of(std::size_t index) { return static_cast<int>(index) + 1; }

}  // namespace

SystemRegistrations SystemHotkeys::set(const std::vector<platform::GateChord>& chords) noexcept {
  clear();
  const std::size_t count = std::min(chords.size(), chords_.size());
  for (std::size_t i = 0; i < count; ++i) {
    chords_[i] = chords[i];
    registered_[i] = RegisterHotKey(nullptr, id_of(i), system_modifiers(chords[i].modifiers),
                                    chords[i].key) != FALSE;
  }
  return registered_;
}

void SystemHotkeys::clear() noexcept {
  for (std::size_t i = 0; i < registered_.size(); ++i) {
    if (registered_[i]) UnregisterHotKey(nullptr, id_of(i));
  }
  registered_ = {};
}

std::optional<platform::GateChord> SystemHotkeys::chord_of(const MSG& message) const {
  if (message.message != WM_HOTKEY || message.hwnd != nullptr) return std::nullopt;
  const WPARAM id = message.wParam;
  if (id < 1 || id > registered_.size() || !registered_[id - 1]) return std::nullopt;
  return chords_[id - 1];
}

}  // namespace win32
