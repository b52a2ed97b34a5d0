#pragma once
// What the playback fidelity benchmark stamps: our pointer controller's calls as they return,
// and the receiver window's pointer messages as they arrive, both on the performance counter.
#include <windows.h>

#include "bench/figures.h"
#include "platform/pointer_controller.h"
#include "platform/win32/pointer/win32_pointer_controller.h"
#include "tests/e2e/tools/receiver/receiver_window.h"

namespace bench {

enum class Kind { Move, Press, Release, Wheel };

struct Stamp {
  Kind kind;
  int x, y;
  double at;       // ms on the performance counter
  double entered;  // sender only: when the call began
  int which =
      0;  // the button of a press or release, or the wheel turn's delta (horizontal: +1000000)
};

constexpr int HORIZONTAL = 1'000'000;

inline Times<Stamp> sent;      // our SendInput calls returning
inline Times<Stamp> received;  // the receiver's pointer messages

// The program's pointer controller, stamping each call as it returns.
class TimedPointer : public platform::PointerController {
 public:
  void move_to(int x, int y) override {
    const double entered = now_ms();
    real_.move_to(x, y);
    sent.add({Kind::Move, x, y, now_ms(), entered});
  }
  void press(platform::MouseButton button) override {
    const double entered = now_ms();
    real_.press(button);
    sent.add({Kind::Press, 0, 0, now_ms(), entered});
  }
  void release(platform::MouseButton button) override {
    const double entered = now_ms();
    real_.release(button);
    sent.add({Kind::Release, 0, 0, now_ms(), entered});
  }
  void turn_wheel(platform::WheelAxis axis, int delta) override {
    const double entered = now_ms();
    real_.turn_wheel(axis, delta);
    sent.add({Kind::Wheel, 0, 0, now_ms(), entered});
  }
  void prepare_first_move(int x, int y) override { real_.prepare_first_move(x, y); }

 private:
  win32::Win32PointerController real_;
};

constexpr RECT RECEIVER{100, 100, 1100, 700};

// Every move (untagged too: under Wine the display's echo of a warp may take our move's place),
// every button's presses and releases, and the wheel turns, with where they came.
inline void on_received(const receiver::Event& e) {
  switch (e.kind) {
    case receiver::Kind::Move:
      received.add({Kind::Move, e.at.x, e.at.y, e.ms, 0});
      break;
    case receiver::Kind::Down:
    case receiver::Kind::Up:
      received.add({e.kind == receiver::Kind::Down ? Kind::Press : Kind::Release, e.at.x, e.at.y,
                    e.ms, 0, static_cast<int>(e.button)});
      break;
    case receiver::Kind::Wheel:
      received.add(
          {Kind::Wheel, e.at.x, e.at.y, e.ms, 0, e.delta + (e.horizontal ? HORIZONTAL : 0)});
      break;
  }
}

}  // namespace bench
