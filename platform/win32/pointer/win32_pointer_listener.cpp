#include "platform/win32/pointer/win32_pointer_listener.h"

#include "platform/win32/factories.h"

namespace win32 {

namespace {

class Win32PointerListeners : public platform::PointerListenerFactory {
 public:
  std::unique_ptr<platform::PointerListener> start(platform::PointerCallbacks callbacks) override {
    return std::make_unique<Win32PointerListener>(HookThread::shared(), std::move(callbacks));
  }
};

}  // namespace

Win32PointerListener::Win32PointerListener(std::shared_ptr<HookThread> hook_thread,
                                           platform::PointerCallbacks callbacks)
    : hook_thread_(std::move(hook_thread)),
      callbacks_(std::move(callbacks)),
      dispatcher_([this] { dispatch_loop(); }) {
  try {
    hook_thread_->hook_pointer(queue_);
  } catch (...) {
    queue_.close();
    dispatcher_.join();
    throw;
  }
}

Win32PointerListener::~Win32PointerListener() {
  stop();
  dispatcher_.join();
}

// The hook thread answers at once, whatever the dispatcher is doing: stop never waits for it.
void Win32PointerListener::stop() {
  if (stopped_.exchange(true)) return;
  hook_thread_->unhook_pointer(queue_);
  queue_.close();
}

void Win32PointerListener::dispatch_loop() {
  while (const auto event = queue_.pop()) {
    if (stopped_.load()) return;
    deliver(*event);
  }
}

void Win32PointerListener::deliver(const RawPointer& event) const {
  switch (event.action) {
    case PointerAction::Move:
      if (callbacks_.on_move) callbacks_.on_move(event.x, event.y);
      break;
    case PointerAction::Press:
    case PointerAction::Release:
      if (callbacks_.on_click) {
        callbacks_.on_click(event.x, event.y, event.button, event.action == PointerAction::Press);
      }
      break;
    case PointerAction::Wheel:
      if (callbacks_.on_wheel) callbacks_.on_wheel(event.x, event.y, event.axis, event.delta);
      break;
    case PointerAction::Lost:
      if (callbacks_.on_lost) callbacks_.on_lost(event.lost, event.held);
      break;
  }
}

std::unique_ptr<platform::PointerListenerFactory> make_pointer_listeners() {
  return std::make_unique<Win32PointerListeners>();
}

}  // namespace win32
