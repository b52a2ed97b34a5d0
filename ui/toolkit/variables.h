#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/toolkit/shared_value.h"

namespace ui {

// A value shared by several widgets (radio buttons share a StringVar, a check box owns a BoolVar).
// Setting it tells every bound widget. Interface thread only, but for shared(): a copy of the
// value that any thread may read.
template <class T>
class Variable {
 public:
  explicit Variable(T initial = {}) : value_(initial), shared_(std::move(initial)) {}
  const T& get() const { return value_; }
  const SharedValue<T>& shared() const { return shared_; }
  void set(T value) {
    value_ = std::move(value);
    shared_.set(value_);
    auto observers = observers_;  // an observer may unbind itself while notified
    for (auto& [token, fn] : observers) fn();
  }
  // Returns a token for unbind().
  int bind(std::function<void()> on_change) {
    observers_.emplace_back(++next_token_, std::move(on_change));
    return next_token_;
  }
  void unbind(int token) {
    std::erase_if(observers_, [token](const auto& o) { return o.first == token; });
  }

 private:
  T value_;
  SharedValue<T> shared_;
  int next_token_ = 0;
  std::vector<std::pair<int, std::function<void()>>> observers_;
};

using StringVar = Variable<std::string>;
using BoolVar = Variable<bool>;

}  // namespace ui
