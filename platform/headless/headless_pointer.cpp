#include "platform/headless/headless_pointer.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace headless {

struct PointerEvent {
  enum class Kind : std::uint8_t { Move, Click, Wheel, Lost } kind = Kind::Move;
  int x = 0;
  int y = 0;
  platform::MouseButton button = platform::MouseButton::Left;
  bool pressed = false;
  platform::WheelAxis axis = platform::WheelAxis::Vertical;
  int delta = 0;
  std::uint64_t lost = 0;
  platform::ButtonSet held;
};

// One lock for all listeners: this is a test's stand-in, simplicity over speed.
struct HeadlessPointerListeners::Shared {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Listener*> listening;
  int in_flight = 0;  // callbacks under way, also of stopped listeners
  bool held = false;
  std::optional<std::string> refusal;
  int started = 0;
};

class HeadlessPointerListeners::Listener : public platform::PointerListener {
 public:
  Listener(std::shared_ptr<Shared> shared, platform::PointerCallbacks callbacks)
      : shared_(std::move(shared)), callbacks_(std::move(callbacks)) {
    {
      std::lock_guard lock(shared_->mutex);
      shared_->listening.push_back(this);
      ++shared_->started;
    }
    thread_ = std::thread([this] { dispatch_loop(); });
  }
  ~Listener() override {
    stop();
    thread_.join();
  }
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  void stop() override {
    {
      std::lock_guard lock(shared_->mutex);
      if (stopped_) return;
      stopped_ = true;
      queue_.clear();
      std::erase(shared_->listening, this);
    }
    shared_->changed.notify_all();
  }

  // Under the shared lock.
  void queue(const PointerEvent& event) { queue_.push_back(event); }
  bool idle() const { return queue_.empty(); }

 private:
  void dispatch_loop() {
    std::unique_lock lock(shared_->mutex);
    for (;;) {
      shared_->changed.wait(lock,
                            [this] { return stopped_ || (!shared_->held && !queue_.empty()); });
      if (stopped_) return;
      const PointerEvent event = queue_.front();
      queue_.pop_front();
      ++shared_->in_flight;
      lock.unlock();
      deliver(event);
      lock.lock();
      --shared_->in_flight;
      shared_->changed.notify_all();
    }
  }

  void deliver(const PointerEvent& event) const {
    switch (event.kind) {
      case PointerEvent::Kind::Move:
        if (callbacks_.on_move) callbacks_.on_move(event.x, event.y);
        break;
      case PointerEvent::Kind::Click:
        if (callbacks_.on_click) callbacks_.on_click(event.x, event.y, event.button, event.pressed);
        break;
      case PointerEvent::Kind::Wheel:
        if (callbacks_.on_wheel) callbacks_.on_wheel(event.x, event.y, event.axis, event.delta);
        break;
      case PointerEvent::Kind::Lost:
        if (callbacks_.on_lost) callbacks_.on_lost(event.lost, event.held);
        break;
    }
  }

  std::shared_ptr<Shared> shared_;
  const platform::PointerCallbacks callbacks_;
  std::deque<PointerEvent> queue_;  // under the shared lock
  bool stopped_ = false;            // under the shared lock
  std::thread thread_;
};

HeadlessPointerListeners::HeadlessPointerListeners() : shared_(std::make_shared<Shared>()) {}

HeadlessPointerListeners::~HeadlessPointerListeners() = default;

std::unique_ptr<platform::PointerListener> HeadlessPointerListeners::start(
    platform::PointerCallbacks callbacks) {
  {
    std::lock_guard lock(shared_->mutex);
    if (shared_->refusal) throw std::runtime_error(*shared_->refusal);
  }
  return std::make_unique<Listener>(shared_, std::move(callbacks));
}

void HeadlessPointerListeners::send(const PointerEvent& event) {
  {
    std::lock_guard lock(shared_->mutex);
    for (Listener* listener : shared_->listening) listener->queue(event);
  }
  shared_->changed.notify_all();
}

void HeadlessPointerListeners::move(int x, int y) {
  send({.kind = PointerEvent::Kind::Move, .x = x, .y = y});
}

void HeadlessPointerListeners::click(int x, int y, platform::MouseButton button, bool pressed) {
  send({.kind = PointerEvent::Kind::Click, .x = x, .y = y, .button = button, .pressed = pressed});
}

void HeadlessPointerListeners::wheel(int x, int y, platform::WheelAxis axis, int delta) {
  send({.kind = PointerEvent::Kind::Wheel, .x = x, .y = y, .axis = axis, .delta = delta});
}

void HeadlessPointerListeners::lose(std::uint64_t lost, platform::ButtonSet held) {
  send({.kind = PointerEvent::Kind::Lost, .lost = lost, .held = held});
}

void HeadlessPointerListeners::settle() {
  std::unique_lock lock(shared_->mutex);
  if (shared_->held) throw std::logic_error("settle() while the listeners are held");
  shared_->changed.wait(lock, [this] {
    return shared_->in_flight == 0 &&
           std::all_of(shared_->listening.begin(), shared_->listening.end(),
                       [](const Listener* listener) { return listener->idle(); });
  });
}

void HeadlessPointerListeners::hold(bool on) {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->held = on;
  }
  shared_->changed.notify_all();
}

void HeadlessPointerListeners::refuse(std::string reason) {
  std::lock_guard lock(shared_->mutex);
  shared_->refusal = std::move(reason);
}

bool HeadlessPointerListeners::listening() const {
  std::lock_guard lock(shared_->mutex);
  return !shared_->listening.empty();
}

int HeadlessPointerListeners::started() const {
  std::lock_guard lock(shared_->mutex);
  return shared_->started;
}

}  // namespace headless
