#include "macro/hand_watch.h"

#include <utility>

namespace macro {

HandWatch::HandWatch(platform::PointerListenerFactory& listeners, platform::Clock& clock,
                     Setting setting, std::function<void()> on_hand)
    : clock_(clock),
      tolerance_(setting.tolerance),
      on_hand_(std::move(on_hand)),
      trail_(setting.start) {
  using Kind = ForeignInput::Kind;
  listener_ =
      listeners.start({.on_move =
                           [this](int x, int y) {
                             judge({.kind = Kind::Move, .at = {x, y}});
                           },
                       .on_click =
                           [this](int x, int y, platform::MouseButton, bool pressed) {
                             judge({.kind = pressed ? Kind::Press : Kind::Release, .at = {x, y}});
                           },
                       .on_wheel =
                           [this](int x, int y, platform::WheelAxis, int) {
                             judge({.kind = Kind::Wheel, .at = {x, y}});
                           }});
}

HandWatch::~HandWatch() { listener_.reset(); }

void HandWatch::placed(platform::ScreenPoint at) {
  const double now = clock_.now();
  std::lock_guard lock(mutex_);
  trail_.place(at, now);
}

// The listener delivers only input the program did not inject.
void HandWatch::judge(const ForeignInput& input) {
  const double now = clock_.now();
  {
    std::lock_guard lock(mutex_);
    if (stopped_ || !moved_by_hand(input, trail_, tolerance_, now)) return;
    stopped_ = true;
  }
  on_hand_();
}

}  // namespace macro
