#pragma once

#include <windows.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/key_gate.h"
#include "platform/win32/hooks/raw_key_queue.h"

namespace win32 {

// The keyboard hook procedure's own state, on the hook thread: the modifiers held, as the events
// it sees say, and the gate that picks the keys the program takes for itself.
struct KeyboardHookState {
  RawKeyQueue* queue = nullptr;
  platform::KeyGate gate;
  std::uint16_t modifiers_down = 0;  // bits of MODIFIER_KEYS

  // At the hook's installation: starts from the keyboard as it is.
  void resume();
  // One event: tracks it, copies it into the queue when the queue wants its key, with the
  // modifiers held; true when the event is to be consumed. Our own injected input passes
  // uncopied. No system calls and no allocation: it runs inside the hook procedure.
  bool on_event(const KBDLLHOOKSTRUCT& event);

  // Whether the system's report of a press of the chord at `index` is of a press the hook let
  // pass (our own injected input), which is no press of the user's; each counts once.
  bool passed_press(std::size_t index);

 private:
  void note_injected(const KBDLLHOOKSTRUCT& event);
  std::array<unsigned, platform::KeyGate::MAX_CHORDS> injected_presses_{};
};

}  // namespace win32
