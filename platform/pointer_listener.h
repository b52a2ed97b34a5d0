#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

struct PointerCallbacks {
  std::function<void(int x, int y)> on_move;
  std::function<void(int x, int y, const std::string& button, bool pressed)> on_click;
};

// A running global pointer listener; destroying it stops it and joins its thread.
class PointerListener {
 public:
  virtual ~PointerListener() = default;
  virtual void stop() = 0;
};

class PointerListenerFactory {
 public:
  virtual ~PointerListenerFactory() = default;
  // Starts listening at once; callbacks run on the listener's own thread.
  virtual std::unique_ptr<PointerListener> start(PointerCallbacks callbacks) = 0;
};

}  // namespace platform
