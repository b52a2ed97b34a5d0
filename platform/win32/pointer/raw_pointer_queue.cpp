#include "platform/win32/pointer/raw_pointer_queue.h"

namespace win32 {

void RawPointerQueue::push(const RawPointer& event) {
  const std::size_t tail = tail_.load(std::memory_order_relaxed);
  if (tail - head_.load(std::memory_order_acquire) == CAPACITY) {
    dropped_.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  ring_[tail % CAPACITY] = event;
  tail_.store(tail + 1, std::memory_order_release);
}

void RawPointerQueue::notify() {
  const std::size_t tail = tail_.load(std::memory_order_relaxed);
  if (tail == notified_tail_) return;
  notified_tail_ = tail;
  {
    // Under the lock, so the dispatcher can't miss it between its check and its wait.
    std::lock_guard lock(mutex_);
  }
  ready_.notify_one();
}

std::optional<RawPointer> RawPointerQueue::pop() {
  const std::size_t head = head_.load(std::memory_order_relaxed);
  {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] { return closed_ || tail_.load(std::memory_order_acquire) != head; });
    if (closed_) return std::nullopt;
  }
  const RawPointer event = ring_[head % CAPACITY];
  head_.store(head + 1, std::memory_order_release);
  return event;
}

void RawPointerQueue::close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  ready_.notify_all();
}

}  // namespace win32
