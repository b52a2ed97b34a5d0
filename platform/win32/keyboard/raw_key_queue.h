#pragma once

#include <windows.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

namespace win32 {

// One keyboard event as the low-level hook saw it. A record with `resync` set carries no key but
// the modifier keys down (bits of MODIFIER_KEYS) when the hook was installed or, with `lost` set,
// after events were dropped.
struct RawKey {
  UINT virtual_key = 0;
  bool down = false;
  bool resync = false;
  bool lost = false;
  std::uint16_t modifiers_down = 0;
};

// From the hook thread to the dispatcher thread. push() is the hook procedure's only work: a
// copy into a ring without locks, system calls or allocation, so the procedure returns at once.
// The hook thread calls notify() once the procedure has returned, to wake the dispatcher. When
// the dispatcher lags too far behind, the newest events are dropped and a resync follows.
class RawKeyQueue {
 public:
  // Hook thread only.
  void push(const RawKey& key);
  void notify();
  // Dispatcher thread only. Waits for the next record; nothing once close() has been called.
  std::optional<RawKey> pop();
  void close();

  // Which keys the hook procedure copies at all: every key while an all-keys hook is installed,
  // otherwise only the hotkeys' keys and the modifiers. The others never leave the procedure.
  void want_all(bool all) { want_all_.store(all); }
  void want_only(const std::array<std::uint64_t, 4>& keys);
  bool wanted(UINT virtual_key) const;

 private:
  static constexpr std::size_t CAPACITY = 1024;
  std::array<RawKey, CAPACITY> ring_{};
  std::atomic<std::size_t> head_{0};  // next to pop; written by the dispatcher
  std::atomic<std::size_t> tail_{0};  // next to push; written by the hook thread
  std::atomic<bool> lost_{false};
  std::size_t notified_tail_ = 0;  // hook thread only
  std::mutex mutex_;
  std::condition_variable ready_;
  bool closed_ = false;
  std::atomic<bool> want_all_{false};
  std::array<std::atomic<std::uint64_t>, 4> wanted_{};
};

}  // namespace win32
