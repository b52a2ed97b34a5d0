// The receiver window as a program of its own, reporting the mouse-button presses it gets, for
// the scripts that drive the real program from outside (the end-to-end click tests).
//
//   bench_click_cadence_receiver LEFT TOP WIDTH HEIGHT SECONDS [moves]
//
// Shows the window at that place and size for SECONDS, prints "ready" once it is shown, then
// one line per press: the button ("left", "right", "middle"), "double" for the second press of
// a double click, and the time in ms since "ready"; at the end "total N". With "moves" (the
// playback test) also "move X Y" in screen pixels for each move and "up" for each left-button
// release, each with its time.
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/e2e/tools/receiver/receiver_window.h"

namespace {

const char* button_name(receiver::Button button) {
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
      return "forward";
  }
  return "?";
}

}  // namespace

int main(int argc, char** argv) {
  const bool with_moves = argc == 7 && std::strcmp(argv[6], "moves") == 0;
  if (argc != 6 && !with_moves) {
    std::fprintf(stderr, "usage: %s LEFT TOP WIDTH HEIGHT SECONDS [moves]\n", argv[0]);
    return 2;
  }
  const int left = std::atoi(argv[1]), top = std::atoi(argv[2]);
  const RECT place{left, top, left + std::atoi(argv[3]), top + std::atoi(argv[4])};
  std::atomic<double> ready{0};
  std::atomic<int> presses{0};
  receiver::ReceiverWindow window(
      place,
      [&](const receiver::Event& e) {
        const double at = e.ms - ready.load();
        if (e.kind == receiver::Kind::Down) {
          ++presses;
          std::printf("%s%s %.3f\n", button_name(e.button), e.double_click ? " double" : "", at);
        } else if (with_moves && e.kind == receiver::Kind::Move) {
          std::printf("move %ld %ld %.3f\n", e.at.x, e.at.y, at);
        } else if (with_moves && e.kind == receiver::Kind::Up &&
                   e.button == receiver::Button::Left) {
          std::printf("up %.3f\n", at);
        }
        std::fflush(stdout);
      },
      /*double_clicks=*/true);
  ready =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
          .count();
  std::printf("ready\n");
  std::fflush(stdout);
  Sleep(static_cast<DWORD>(std::atoi(argv[5])) * 1000);
  std::printf("total %d\n", presses.load());
  return 0;
}
