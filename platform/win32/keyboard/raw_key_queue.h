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

// From the hook procedure to the dispatcher thread. push() never allocates and holds the lock for
// a copy only, so the hook procedure returns at once; when the dispatcher lags too far behind the
// newest events are dropped and a resync follows.
class RawKeyQueue {
 public:
  void push(const RawKey& key);
  // Waits for the next record; nothing once close() has been called.
  std::optional<RawKey> pop();
  void close();

  // Which keys the hook procedure copies at all: every key while an all-keys hook is installed,
  // otherwise only the hotkeys' keys and the modifiers. The others never leave the procedure.
  void want_all(bool all) { want_all_.store(all); }
  void want_only(const std::array<std::uint64_t, 4>& keys);
  bool wanted(UINT virtual_key) const;

 private:
  static constexpr std::size_t CAPACITY = 1024;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::array<RawKey, CAPACITY> ring_{};
  std::size_t head_ = 0;
  std::size_t size_ = 0;
  bool lost_ = false;
  bool closed_ = false;
  std::atomic<bool> want_all_{false};
  std::array<std::atomic<std::uint64_t>, 4> wanted_{};
};

}  // namespace win32
