#include "platform/headless/headless_platform.h"

namespace headless {

namespace {

template <class Concrete, class Interface>
Concrete& make(std::unique_ptr<Interface>& slot) {
  auto made = std::make_unique<Concrete>();
  Concrete& ref = *made;
  slot = std::move(made);
  return ref;
}

}  // namespace

HeadlessPlatform::HeadlessPlatform()
    : toolkit(make<HeadlessBackend>(platform.toolkit)),
      clicker(make<HeadlessClicker>(platform.clicker)),
      keyboard(make<HeadlessKeyboardHooks>(platform.keyboard)),
      pointer_listeners(make<HeadlessPointerListeners>(platform.pointer_listeners)),
      pointer(make<HeadlessPointer>(platform.pointer)),
      system(make<HeadlessSystem>(platform.system)),
      clock(make<FakeClock>(platform.clock)),
      files(make<HeadlessFiles>(platform.files)),
      console(make<HeadlessConsole>(platform.console)) {}

}  // namespace headless
