#include <stdexcept>

#include "platform/win32/factories.h"

// Playback of pointer activity is not built yet; until it is, using it fails loudly instead of
// doing nothing.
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

}  // namespace

std::unique_ptr<platform::PointerController> make_pointer_controller() {
  return std::make_unique<PendingPointerController>();
}

}  // namespace win32
