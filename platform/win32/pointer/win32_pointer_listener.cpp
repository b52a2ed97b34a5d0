#include "platform/win32/pointer/win32_pointer_listener.h"

#include <string>

#include "platform/win32/factories.h"

namespace win32 {

namespace {

const std::string& button_name(PointerButton button) {
  static const std::string NAMES[] = {"", "left", "right", "middle", "x1", "x2"};
  return NAMES[static_cast<int>(button)];
}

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
  if (event.action == PointerAction::Move) {
    if (callbacks_.on_move) callbacks_.on_move(event.x, event.y);
  } else if (callbacks_.on_click) {
    callbacks_.on_click(event.x, event.y, button_name(event.button),
                        event.action == PointerAction::Press);
  }
}

std::unique_ptr<platform::PointerListenerFactory> make_pointer_listeners() {
  return std::make_unique<Win32PointerListeners>();
}

}  // namespace win32
