#include "platform/headless/headless_pointer.h"

namespace headless {

class HeadlessPointerListeners::Listener : public platform::PointerListener {
 public:
  explicit Listener(HeadlessPointerListeners& owner) : owner_(owner) {}
  ~Listener() override { stop(); }
  void stop() override {
    std::lock_guard lock(owner_.mutex_);
    owner_.active_.reset();
  }

 private:
  HeadlessPointerListeners& owner_;
};

std::unique_ptr<platform::PointerListener> HeadlessPointerListeners::start(
    platform::PointerCallbacks callbacks) {
  std::lock_guard lock(mutex_);
  active_ = std::make_shared<platform::PointerCallbacks>(std::move(callbacks));
  return std::make_unique<Listener>(*this);
}

void HeadlessPointerListeners::move(int x, int y) {
  std::shared_ptr<platform::PointerCallbacks> cb;
  {
    std::lock_guard lock(mutex_);
    cb = active_;
  }
  if (cb && cb->on_move) cb->on_move(x, y);
}

void HeadlessPointerListeners::click(int x, int y, const std::string& button, bool pressed) {
  std::shared_ptr<platform::PointerCallbacks> cb;
  {
    std::lock_guard lock(mutex_);
    cb = active_;
  }
  if (cb && cb->on_click) cb->on_click(x, y, button, pressed);
}

bool HeadlessPointerListeners::listening() const {
  std::lock_guard lock(mutex_);
  return active_ != nullptr;
}

}  // namespace headless
