// Click cadence and stop latency of the real click run, timed inside one process: the timed
// platform (timed_click_platform.h), the steps (cadence_steps.h) and the figures
// (cadence_print.h).
//
//   bench_click_cadence [CLICKS] [--peers]
//
// Runs the program's own application object on the Win32 platform, clicking into a topmost
// receiver window at (700, 250), 500 x 400, under the pointer, in a program of its own
// (bench_click_cadence_receiver.exe), as every peer does. Every press the receiver gets is timed
// there with the performance counter, and every return of our SendInput call here.
//   1. Two runs of CLICKS (default 300) clicks at the 0.1 s interval, one "Repeat until
//      stopped" (stopped after its clicks) and one in "Repeat" mode with the count CLICKS (the
//      count field is written in every cycle): the mean period and the jitter,
//      |period - 100 ms|, at the sender (SendInput returned) and at the receiver.
//   2. With --peers, in between: prints "floor ready" and times the same receiver while the
//      floor (bench_floor_program.exe click, bench/win32/floor_program.cpp: the least a Win32
//      program can do to click every 0.1 s) clicks CLICKS times, and later "xdotool ready" for
//      `xdotool click --repeat CLICKS --delay 100 1` (click_cadence.sh starts both); then
//      prints their figures beside ours, with the ratios. xdotool does not go through Wine;
//      the floor does, as we do, so our tails are judged against the floor's.
//      Then "side by side ready", for the floor clicking the right button (click_cadence.sh
//      starts it) while our run clicks the left one, 50 ms out of step: both meet the same
//      stretch of the machine, click for click, so their tails can be set side by side; and
//      "side by side, buttons swapped, ready", the same with the buttons the other way round,
//      so that neither button's way through the receiver favours one side.
//      Then "floors side by side ready", for two floors (click_cadence.sh starts them), one
//      clicking the left button and one the right, 50 ms out of step: the same comparison with
//      the same program on both sides, which shows how far two tails part by chance alone.
//      Also where our own time goes: how late each wait ended, and from there to the click; and
//      the CPU our click worker used per click.
//   3. Stop latency during a one-hour wait, over 10 runs: from the Stop button's command
//      (stop_clicking) to its return, which is after the worker has ended.
#include <windows.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/auto_clicker_gui.h"
#include "bench/arguments.h"
#include "bench/figures.h"
#include "bench/win32/cadence_print.h"
#include "bench/win32/cadence_steps.h"
#include "bench/win32/receiver_process.h"
#include "bench/win32/script.h"
#include "bench/win32/timed_click_platform.h"

namespace {

using namespace bench::cadence;
using bench::now_ms;

constexpr RECT RECEIVER{700, 250, 1200, 650};

void on_received(const std::string& button, double ms) {
  if (button == "left") received.add(ms);
  if (button == "right") received_right.add(ms);
}

void print_step(std::size_t done) {
  std::fprintf(stderr, "step %zu done: %zu clicks sent, %zu received\n", done, sent.size(),
               received.size());
}

// What one run of the benchmark gathers, printed at its end.
struct Figures {
  Run runs[2] = {{.mode = "stopped", .name = "stopped", .title = "\"stopped\" mode"},
                 {.mode = "repeat", .name = "repeat", .title = "\"repeat\" mode"}};
  Peer peers[2] = {{"xdotool", "xdotool click --delay 100", {}},
                   {"floor", "the floor, bench_floor_program.exe click", {}}};
  // Ours and the floor clicking at the same time, 50 ms out of step: ours with the left button,
  // then with the right one.
  Run beside[2] = {
      {.mode = "stopped", .name = "beside", .title = "\"stopped\" mode beside the floor's clicks"},
      {.mode = "stopped",
       .name = "beside_swapped",
       .title = "\"stopped\" mode, right button, beside the floor's clicks",
       .right = true}};
  std::vector<double> floor_beside[2];
  std::vector<double> floor_pair[2];  // two floors at the same time: left, right
  std::vector<double> stop_latencies;
};

// The program's own application object clicking into the receiver, and the peers in between
// when asked for: ours and the floor in turn, so that a busy stretch of the machine meets both.
void measure(int clicks, bool with_peers, Figures& figures) {
  platform::Platform platform = timed_platform();
  AutoClickerGUI gui(platform);
  SetCursorPos((RECEIVER.left + RECEIVER.right) / 2, (RECEIVER.top + RECEIVER.bottom) / 2);
  bench::Script script(*gui.root, print_step);
  const double start = now_ms();
  script.then([start] { return now_ms() - start > 1000; });  // let the windows settle
  add_run_steps(script, gui, figures.runs[0], clicks);
  if (with_peers) add_peer_steps(script, figures.peers[1], clicks);
  add_run_steps(script, gui, figures.runs[1], clicks);
  if (with_peers) add_peer_steps(script, figures.peers[0], clicks);
  if (with_peers) {
    for (int i = 0; i < 2; ++i) {
      add_beside_steps(script, gui, figures.beside[i], figures.floor_beside[i], clicks);
    }
  }
  if (with_peers) add_floor_pair_steps(script, figures.floor_pair, clicks);
  add_stop_steps(script, gui, figures.stop_latencies);
  script.then([&gui] {
    gui.root->destroy();
    return true;
  });
  script.go();
  gui.run();
}

void benchmark(int clicks, bool with_peers) {
  // Long enough for every step on a slow machine; it is ended with the benchmark.
  const int receiver_seconds = clicks / 2 + 900;
  const bench::ReceiverProcess receiver(RECEIVER, receiver_seconds, on_received);
  Figures figures;
  measure(clicks, with_peers, figures);
  for (const Run& r : figures.runs) print_run(r, clicks);
  if (with_peers) {
    for (const Peer& peer : figures.peers) print_peer(peer, figures.runs, clicks);
    for (int i = 0; i < 2; ++i) print_beside(figures.beside[i], figures.floor_beside[i], clicks);
    print_floor_pair(figures.floor_pair, clicks);
  }
  print_stop_latencies(figures.stop_latencies);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    benchmark(bench::count_argument(argc, argv, 300), bench::has_flag(argc, argv, "--peers"));
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "click cadence: %s\n", e.what());
    return 1;
  }
}
