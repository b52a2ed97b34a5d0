#include <stdexcept>

#include "platform/win32/factories.h"

// Recording and playback of pointer activity are not built yet; until they are, using them fails
// loudly instead of doing nothing.
namespace win32 {
namespace {

[[noreturn]] void not_built(const char* what) {
  throw std::logic_error(std::string(what) + " is not available in this version");
}

class PendingPointerController : public platform::PointerController {
 public:
  void move_to(int, int) override { not_built("pointer playback"); }
  void press_left() override { not_built("pointer playback"); }
  void release_left() override { not_built("pointer playback"); }
};

class PendingPointerListeners : public platform::PointerListenerFactory {
 public:
  std::unique_ptr<platform::PointerListener> start(platform::PointerCallbacks) override {
    not_built("pointer recording");
  }
};

}  // namespace

std::unique_ptr<platform::PointerController> make_pointer_controller() {
  return std::make_unique<PendingPointerController>();
}
std::unique_ptr<platform::PointerListenerFactory> make_pointer_listeners() {
  return std::make_unique<PendingPointerListeners>();
}

}  // namespace win32
