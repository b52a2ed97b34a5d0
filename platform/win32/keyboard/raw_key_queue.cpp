#include "platform/win32/keyboard/raw_key_queue.h"

#include "platform/win32/keyboard/key_names.h"

namespace win32 {

void RawKeyQueue::push(const RawKey& key) {
  {
    std::lock_guard lock(mutex_);
    if (size_ == CAPACITY) {
      lost_ = true;
      return;
    }
    ring_[(head_ + size_) % CAPACITY] = key;
    ++size_;
  }
  ready_.notify_one();
}

std::optional<RawKey> RawKeyQueue::pop() {
  std::unique_lock lock(mutex_);
  ready_.wait(lock, [this] { return closed_ || size_ > 0 || lost_; });
  if (closed_) return std::nullopt;
  if (size_ == 0) {
    // Everything before the loss has been handled: start again from the keyboard's state.
    lost_ = false;
    return RawKey{.resync = true, .lost = true, .modifiers_down = modifier_keys_down()};
  }
  const RawKey key = ring_[head_];
  head_ = (head_ + 1) % CAPACITY;
  --size_;
  return key;
}

void RawKeyQueue::close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  ready_.notify_all();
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
