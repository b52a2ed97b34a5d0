#include "platform/win32/hooks/raw_key_queue.h"

namespace win32 {

void RawKeyQueue::push(const RawKey& key) {
  if (!ring_.push(key)) lost_.store(true, std::memory_order_release);
}

std::optional<RawKey> RawKeyQueue::pop() {
  if (auto key = ring_.pop([this] { return lost_.load(std::memory_order_acquire); })) return key;
  if (ring_.closed()) return std::nullopt;
  // Everything before the loss has been handled.
  lost_.store(false, std::memory_order_release);
  return RawKey{.lost = true};
}

void RawKeyQueue::want_only(const std::array<std::uint64_t, 4>& keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) wanted_[i].store(keys[i]);
}

bool RawKeyQueue::wanted(UINT virtual_key) const {
  if (want_all_.load()) return true;
  if (virtual_key >= 256) return false;
  return (wanted_[virtual_key / 64].load() >> (virtual_key % 64)) & 1U;
}

}  // namespace win32
