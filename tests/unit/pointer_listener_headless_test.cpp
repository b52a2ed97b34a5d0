#include <gtest/gtest.h>

#include "platform/headless/headless_pointer.h"
#include "tests/contract/pointer_listener_contract.h"

// The pointer listener's contract through the in-memory listeners that the recorder's tests use.
namespace {

struct HeadlessDriver {
  headless::HeadlessPointerListeners factory;
  int x = 0;
  int y = 0;
  platform::PointerListenerFactory& listeners() { return factory; }
  void move(int to_x, int to_y) {
    x = to_x;
    y = to_y;
    factory.move(x, y);
  }
  void button(platform::MouseButton button, bool pressed) { factory.click(x, y, button, pressed); }
  void wheel(platform::WheelAxis axis, int delta) { factory.wheel(x, y, axis, delta); }
};

}  // namespace

namespace contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Headless, PointerListenerContract, HeadlessDriver);
}  // namespace contract
