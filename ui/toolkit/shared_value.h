#pragma once

#include <mutex>
#include <string>
#include <utility>

namespace ui {

// A copy of a widget's or variable's value that any thread can read whole. The interface thread
// writes it at every change of the value; a worker reads it without waiting for that thread.
template <class T>
class SharedValue {
 public:
  explicit SharedValue(T initial = {}) : value_(std::move(initial)) {}
  SharedValue(const SharedValue&) = delete;
  SharedValue& operator=(const SharedValue&) = delete;

  T get() const {
    const std::lock_guard lock(mutex_);
    return value_;
  }
  void set(T value) {
    const std::lock_guard lock(mutex_);
    value_ = std::move(value);
  }
  // Replaces the value with *next(value), unless next gives none, in one step: no write of
  // another thread comes between the read and the write, so none is lost. True when replaced.
  template <class Next>
  bool update(Next&& next) {
    const std::lock_guard lock(mutex_);
    auto replacement = std::forward<Next>(next)(std::as_const(value_));
    if (!replacement) return false;
    value_ = std::move(*replacement);
    return true;
  }

 private:
  mutable std::mutex mutex_;
  T value_;
};

using SharedText = SharedValue<std::string>;

}  // namespace ui
