// From a press of the start/stop hotkey to the first click of the run it starts, in the real
// program, and whether rapid presses ever miss a toggle.
//
//   bench_hook_latency [RUNS] [RAPID_TOGGLES] [NAME]    (defaults 50, 1000 and "ours")
//
// Start the program first (motrelle.exe, idle, interval at its default 0.1 s, or its peer
// bench_hotkey_peer.exe, which does no more than hand the key to a clicking thread). This shows a
// topmost receiver window at (700, 400), 500 x 350, puts the pointer on it and presses F6 itself
// with SendInput, untagged, as any other keyboard would: the press is timed just before it goes
// out and the receiver's left-button presses as they come, both with the performance counter in
// this one process (a key sent from another process can't be timed here).
//   1. RUNS runs: press, wait for the first click, 250 ms later press again to stop, 200 ms
//      pause. Prints the key-to-first-click p50, p99 and max.
//   2. RAPID_TOGGLES presses as fast as the runs start and stop: each start press is followed by
//      the stop press as soon as its first click has come, and 30 ms later the next start. A
//      start that brings no click within 2 s, or a click 100 ms or more after a start (its run
//      went on past the stop), is a missed toggle.
// NAME labels the figures, and the samples written for the report's plots.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "bench/figures.h"
#include "bench/win32/key_press.h"
#include "tests/e2e/tools/receiver/receiver_window.h"

namespace {

using bench::now_ms;

bench::Times<double> clicks;  // left-button presses on the receiver, ms
std::string name = "ours";

void on_received(const receiver::Event& e) {
  if (e.kind == receiver::Kind::Down && e.button == receiver::Button::Left) clicks.add(e.ms);
}

// The first click at or after `from`, waiting up to `ms` for it.
std::optional<double> first_click_after(double from, double ms) {
  const double start = now_ms();
  for (;;) {
    for (double t : clicks.copy()) {
      if (t >= from) return t;
    }
    if (now_ms() - start >= ms) return std::nullopt;
    Sleep(1);
  }
}

void print_latencies(const char* what, const char* samples, const std::vector<double>& latencies) {
  const bench::Spread s = bench::spread(latencies);
  std::printf("%s, %s: %zu runs, p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", what, name.c_str(), s.n,
              s.p50, s.p99, s.max);
  bench::write_samples("hotkey_" + std::string(samples) + "_" + name, latencies);
}

void measure_runs(int runs) {
  std::vector<double> latencies;
  int missed = 0;
  for (int i = 0; i < runs; ++i) {
    const double pressed = bench::press_key();
    if (const auto clicked = first_click_after(pressed, 2000)) {
      latencies.push_back(*clicked - pressed);
    } else {
      ++missed;
    }
    Sleep(250);
    bench::press_key();
    Sleep(200);
  }
  print_latencies("key to first click", "separate", latencies);
  std::printf("starts without a click: %d\n", missed);
}

void rapid_toggles(int toggles) {
  std::vector<double> latencies;
  int missed = 0;
  const double began = now_ms();
  for (int i = 0; i + 1 < toggles; i += 2) {
    const double started = bench::press_key();
    const auto clicked = first_click_after(started, 2000);
    if (!clicked) {
      ++missed;  // the press stopped a run that should not have been going, or started nothing
      continue;
    }
    latencies.push_back(*clicked - started);
    bench::press_key();
    Sleep(30);
    const std::vector<double> all = clicks.copy();
    const auto late = std::count_if(all.begin(), all.end(),
                                    [&](double t) { return t > *clicked && t - started >= 100; });
    if (late > 0) ++missed;
  }
  // The last run must be over: no click once the presses have ended.
  const std::size_t before = clicks.size();
  Sleep(300);
  if (clicks.size() != before) ++missed;
  std::printf("rapid toggles: %d presses in %.1f s, %zu clicks\n", toggles,
              (now_ms() - began) / 1000.0, clicks.size());
  print_latencies("rapid key to first click", "rapid", latencies);
  std::printf("missed toggles: %d\n", missed);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 50;
  const int toggles = argc > 2 ? std::atoi(argv[2]) : 1000;
  if (argc > 3) name = argv[3];

  const receiver::ReceiverWindow window({700, 400, 1200, 750}, on_received);
  SetCursorPos(950, 575);
  // Under Wine a thread's first SendInput is slow: a key that nothing listens to goes first, so
  // that the first press measured is not this thread's first.
  bench::press_key(VK_F24);
  Sleep(500);  // the pointer settles (Wine replays stray moves)

  measure_runs(runs);
  clicks.clear();
  rapid_toggles(toggles);
  return 0;
}
