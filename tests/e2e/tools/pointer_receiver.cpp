// The receiver window as a program of its own, reporting the pointer moves and left-button
// presses and releases it gets, in screen pixels, for end-to-end scripts that check where input
// arrived.
//
//   e2e_pointer_receiver LEFT TOP WIDTH HEIGHT SECONDS
//
// Shows the window at that place and size for SECONDS, prints "ready" once it is shown, then
// one line per event: "move X Y", "down X Y" or "up X Y". Output is flushed at each line.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "tests/e2e/tools/receiver/receiver_window.h"

namespace {

void report(const receiver::Event& e) {
  if (e.button != receiver::Button::Left || e.kind == receiver::Kind::Wheel) return;
  const char* what = e.kind == receiver::Kind::Move   ? "move"
                     : e.kind == receiver::Kind::Down ? "down"
                                                      : "up";
  std::printf("%s %ld %ld\n", what, e.at.x, e.at.y);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: e2e_pointer_receiver LEFT TOP WIDTH HEIGHT SECONDS\n");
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
