// The receiver window as a program of its own that reports every button press and release and
// every wheel turn it gets, for end-to-end scripts that count what input reached another program.
//
//   e2e_button_receiver LEFT TOP WIDTH HEIGHT SECONDS
//
// Shows the window at that place and size for SECONDS, prints "ready" once it is shown, then one
// line per event: "down BUTTON", "up BUTTON" (left, right, middle, back, forward) or
// "wheel vertical|horizontal DELTA". Output is flushed at each line.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "tests/e2e/tools/receiver/receiver_window.h"

namespace {

const char* name_of(receiver::Button button) {
  switch (button) {
    case receiver::Button::Left:
      return "left";
    case receiver::Button::Right:
      return "right";
    case receiver::Button::Middle:
      return "middle";
    case receiver::Button::Back:
      return "back";
    case receiver::Button::Forward:
      break;
  }
  return "forward";
}

void report(const receiver::Event& e) {
  switch (e.kind) {
    case receiver::Kind::Move:
      return;
    case receiver::Kind::Wheel:
      std::printf("wheel %s %d\n", e.horizontal ? "horizontal" : "vertical", e.delta);
      break;
    case receiver::Kind::Down:
    case receiver::Kind::Up:
      std::printf("%s %s\n", e.kind == receiver::Kind::Down ? "down" : "up", name_of(e.button));
      break;
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: e2e_button_receiver LEFT TOP WIDTH HEIGHT SECONDS\n");
    return 2;
  }
  int v[5];
  for (int i = 0; i < 5; ++i) v[i] = std::atoi(argv[i + 1]);
  const receiver::ReceiverWindow window({v[0], v[1], v[0] + v[2], v[1] + v[3]}, report);
  std::printf("ready\n");
  std::fflush(stdout);
  Sleep(static_cast<DWORD>(v[4]) * 1000);
  return 0;
}
