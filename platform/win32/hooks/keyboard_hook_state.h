#pragma once

#include <windows.h>

#include "platform/key_gate.h"
#include "platform/win32/hooks/raw_key_queue.h"

namespace win32 {

// The keyboard hook procedure's own state, on the hook thread: the gate that picks the keys the
// program takes for itself, with its record of the keys down as the events it sees say, checked
// against the system's asynchronous key state where it decides.
struct KeyboardHookState {
  RawKeyQueue* queue = nullptr;
  platform::KeyGate gate;

  // At the hook's installation: starts from the keyboard as it is.
  void resume();
  // One event: decides it and copies it into the queue when the queue wants its key, with the
  // modifiers held. Our own injected input passes uncopied. No allocation, and no system call
  // but a read of the key state for a press the gate may take: it runs inside the hook
  // procedure.
  platform::KeyGate::Verdict on_event(const KBDLLHOOKSTRUCT& event);
};

}  // namespace win32
