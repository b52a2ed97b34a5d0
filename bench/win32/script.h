#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "ui/toolkit/window.h"

namespace bench {

// Steps on the interface thread, one after another, each polled every 20 ms until it is done;
// `on_step(n)` runs once the nth step is done.
class Script {
 public:
  explicit Script(ui::Window& root, std::function<void(std::size_t)> on_step = {})
      : root_(root), on_step_(std::move(on_step)) {}
  void then(std::function<bool()> step) { steps_.push_back(std::move(step)); }
  void go() {
    root_.after(std::chrono::milliseconds(20), [this] {
      if (next_ < steps_.size() && steps_[next_]()) {
        ++next_;
        if (on_step_) on_step_(next_);
      }
      if (next_ < steps_.size()) go();
    });
  }

 private:
  ui::Window& root_;
  std::function<void(std::size_t)> on_step_;
  std::vector<std::function<bool()>> steps_;
  std::size_t next_ = 0;
};

}  // namespace bench
