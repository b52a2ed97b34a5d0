#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/pointer_controller.h"
#include "platform/pointer_listener.h"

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

// A pointer listener whose events a test sends with move() and click(), on the test's thread.
class HeadlessPointerListeners : public platform::PointerListenerFactory {
 public:
  std::unique_ptr<platform::PointerListener> start(platform::PointerCallbacks callbacks) override;
  void move(int x, int y);
  void click(int x, int y, const std::string& button, bool pressed);
  bool listening() const;

 private:
  class Listener;
  mutable std::mutex mutex_;
  std::shared_ptr<platform::PointerCallbacks> active_;
};

}  // namespace headless
