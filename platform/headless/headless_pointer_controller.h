#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/pointer_controller.h"

namespace headless {

// Records the pointer actions of a playback.
class HeadlessPointer : public platform::PointerController {
 public:
  struct Action {
    std::string what;  // "move", "press", "release"
    int x = 0;
    int y = 0;
  };
  void move_to(int x, int y) override { add({"move", x, y}); }
  void press_left() override { add({"press", 0, 0}); }
  void release_left() override { add({"release", 0, 0}); }
  std::vector<Action> actions() const {
    std::lock_guard lock(mutex_);
    return actions_;
  }

 private:
  void add(Action a) {
    std::lock_guard lock(mutex_);
    actions_.push_back(std::move(a));
  }
  mutable std::mutex mutex_;
  std::vector<Action> actions_;
};

}  // namespace headless
