#pragma once

#include <windows.h>

#include <array>
#include <optional>
#include <vector>

#include "platform/key_gate.h"

namespace win32 {

using SystemRegistrations = std::array<bool, platform::KeyGate::MAX_CHORDS>;

// The program's hotkeys registered with the system for the hook thread, whose queue WM_HOTKEY
// comes to. The keyboard hook consumes their presses first, so the system reports only those
// the hook was given nothing of (an elevated program has the focus), and consumes those itself.
// Hook thread only; the registrations go with the object.
class SystemHotkeys {
 public:
  SystemHotkeys() = default;
  ~SystemHotkeys() { clear(); }
  SystemHotkeys(const SystemHotkeys&) = delete;
  SystemHotkeys& operator=(const SystemHotkeys&) = delete;

  // Replaces the registrations; says which chords the system took (a chord another program
  // holds, or a key the system keeps for itself, it refuses).
  SystemRegistrations set(const std::vector<platform::GateChord>& chords) noexcept;
  void clear() noexcept;
  // The chord a WM_HOTKEY names, when it is one of ours.
  std::optional<platform::GateChord> chord_of(const MSG& message) const;

 private:
  std::array<platform::GateChord, platform::KeyGate::MAX_CHORDS> chords_{};
  SystemRegistrations registered_{};
};

}  // namespace win32
