#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/pointer_controller.h"

namespace headless {

// Records the pointer actions of a playback; any thread.
class HeadlessPointer : public platform::PointerController {
 public:
  struct Action {
    std::string what;  // "move", "press", "release", "wheel"
    int x = 0;         // move: where to
    int y = 0;
    platform::MouseButton button = platform::MouseButton::Left;  // press, release
    platform::WheelAxis axis = platform::WheelAxis::Vertical;    // wheel
    int delta = 0;
    bool operator==(const Action&) const = default;
  };
  void move_to(int x, int y) override {
    add({"move", x, y});
    std::lock_guard lock(mutex_);
    position_ = platform::ScreenPoint{x, y};
  }
  void press(platform::MouseButton button) override { add({"press", 0, 0, button}); }
  void release(platform::MouseButton button) override { add({"release", 0, 0, button}); }
  void turn_wheel(platform::WheelAxis axis, int delta) override {
    add({.what = "wheel", .axis = axis, .delta = delta});
  }
  // Where the pointer is: none until a test or a move puts it somewhere.
  std::optional<platform::ScreenPoint> position() override {
    std::lock_guard lock(mutex_);
    return position_;
  }
  int dpi_at(platform::ScreenPoint) override {
    std::lock_guard lock(mutex_);
    return dpi_;
  }
  void set_position(platform::ScreenPoint at) {
    std::lock_guard lock(mutex_);
    position_ = at;
  }
  void set_dpi(int dpi) {
    std::lock_guard lock(mutex_);
    dpi_ = dpi;
  }
  std::vector<Action> actions() const {
    std::lock_guard lock(mutex_);
    return actions_;
  }
  // From now on `fn` runs on the playback's thread after each action is recorded, with its index
  // (counting from 0): a test can read the clock there, or stop or speed up the playback.
  void on_action(std::function<void(std::size_t)> fn) {
    std::lock_guard lock(mutex_);
    on_action_ = std::move(fn);
  }
  // The action with this index (counting from 0) fails instead of being recorded.
  void fail_at(std::size_t index) {
    std::lock_guard lock(mutex_);
    fail_at_ = index;
  }

 private:
  void add(Action a) {
    std::function<void(std::size_t)> then;
    std::size_t index = 0;
    {
      std::lock_guard lock(mutex_);
      if (fail_at_ && *fail_at_ == attempts_++) throw std::runtime_error("the pointer is stuck");
      index = actions_.size();
      actions_.push_back(std::move(a));
      then = on_action_;
    }
    if (then) then(index);
  }
  mutable std::mutex mutex_;
  std::vector<Action> actions_;
  std::optional<std::size_t> fail_at_;
  std::function<void(std::size_t)> on_action_;
  std::size_t attempts_ = 0;
  std::optional<platform::ScreenPoint> position_;
  int dpi_ = 96;
};

}  // namespace headless
