#pragma once

#include <windows.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

#include "platform/key_gate.h"
#include "platform/win32/hooks/event_ring.h"

namespace win32 {

// One keyboard event as the low-level hook saw it, with the modifiers held at that moment as the
// hook thread tracks them. A record with `lost` set carries no key: events were dropped before it.
struct RawKey {
  UINT virtual_key = 0;
  bool down = false;
  bool lost = false;
  bool captured = false;      // the press a waiting capture took
  bool repeat = false;        // auto-repeat of a key down, as the keyboard gate judged it
  bool system_press = false;  // a press of a registered hotkey that only the system saw
  platform::ModifierBits modifiers = 0;
};

// From the hook thread to the keyboard dispatcher thread, on an EventRing. When the dispatcher
// lags too far behind, the newest events are dropped and a record saying so follows.
class RawKeyQueue {
 public:
  // Hook thread only.
  void push(const RawKey& key);
  void notify() { ring_.notify(lost_.load(std::memory_order_acquire)); }
  // Dispatcher thread only. Waits for the next record; nothing once close() has been called.
  std::optional<RawKey> pop();
  void close() { ring_.close(); }

  // Which keys the hook procedure copies at all: every key while an all-keys hook is installed,
  // otherwise only the hotkeys' keys and the modifiers. The others never leave the procedure.
  void want_all(bool all) { want_all_.store(all); }
  void want_only(const std::array<std::uint64_t, 4>& keys);
  bool wanted(UINT virtual_key) const;

 private:
  EventRing<RawKey, 1024> ring_;
  std::atomic<bool> lost_{false};
  std::atomic<bool> want_all_{false};
  std::array<std::atomic<std::uint64_t>, 4> wanted_{};
};

}  // namespace win32
