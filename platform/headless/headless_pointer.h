#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/pointer_listener.h"

namespace headless {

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
