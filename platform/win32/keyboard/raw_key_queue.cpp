#include "platform/win32/keyboard/raw_key_queue.h"

#include "platform/win32/keyboard/key_names.h"

namespace win32 {

void RawKeyQueue::push(const RawKey& key) {
  const std::size_t tail = tail_.load(std::memory_order_relaxed);
  if (tail - head_.load(std::memory_order_acquire) == CAPACITY) {
    lost_.store(true, std::memory_order_release);
    return;
  }
  ring_[tail % CAPACITY] = key;
  tail_.store(tail + 1, std::memory_order_release);
}

void RawKeyQueue::notify() {
  const std::size_t tail = tail_.load(std::memory_order_relaxed);
  if (tail == notified_tail_ && !lost_.load(std::memory_order_acquire)) return;
  notified_tail_ = tail;
  {
    // Under the lock, so the dispatcher can't miss it between its check and its wait.
    std::lock_guard lock(mutex_);
  }
  ready_.notify_one();
}

std::optional<RawKey> RawKeyQueue::pop() {
  const std::size_t head = head_.load(std::memory_order_relaxed);
  {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] {
      return closed_ || tail_.load(std::memory_order_acquire) != head ||
             lost_.load(std::memory_order_acquire);
    });
    if (closed_) return std::nullopt;
  }
  if (tail_.load(std::memory_order_acquire) == head) {
    // Everything before the loss has been handled: start again from the keyboard's state.
    lost_.store(false, std::memory_order_release);
    return RawKey{.resync = true, .lost = true, .modifiers_down = modifier_keys_down()};
  }
  const RawKey key = ring_[head % CAPACITY];
  head_.store(head + 1, std::memory_order_release);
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
