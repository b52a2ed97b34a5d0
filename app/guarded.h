#pragma once

#include <mutex>
#include <utility>

namespace app {

// A value read and written whole from several threads (texts, handles, optional numbers).
template <class T>
class Guarded {
 public:
  explicit Guarded(T initial = {}) : value_(std::move(initial)) {}
  T get() const {
    std::lock_guard lock(mutex_);
    return value_;
  }
  void set(T value) {
    std::lock_guard lock(mutex_);
    value_ = std::move(value);
  }
  // Replaces the value and returns the one before, in one step.
  T exchange(T value) {
    std::lock_guard lock(mutex_);
    std::swap(value_, value);
    return value;
  }

 private:
  mutable std::mutex mutex_;
  T value_;
};

}  // namespace app
