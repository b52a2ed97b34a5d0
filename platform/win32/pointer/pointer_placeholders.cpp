#include <stdexcept>

#include "platform/win32/factories.h"

// Recording of pointer activity is not built yet; until it is, using it fails loudly instead of
// doing nothing.
namespace win32 {
namespace {

[[noreturn]] void not_built(const char* what) {
  throw std::logic_error(std::string(what) + " is not available in this version");
}

class PendingPointerListeners : public platform::PointerListenerFactory {
 public:
  std::unique_ptr<platform::PointerListener> start(platform::PointerCallbacks) override {
    not_built("pointer recording");
  }
};

}  // namespace

std::unique_ptr<platform::PointerListenerFactory> make_pointer_listeners() {
  return std::make_unique<PendingPointerListeners>();
}

}  // namespace win32
