// Time spent inside the program's low-level pointer hook procedure, per pointer event.
//
//   bench_pointer_hook_procedure [EVENTS] [CLICK_MS]   (defaults 10000 and 0)
//
// Starts a pointer listener as a recording does, shows the receiver window at (150, 150), 500 x
// 400, for the moves to go over, prints "ready", and measures the procedure for each event until
// EVENTS have been seen or the moves have stopped for 3 s. Move the pointer from outside, e.g.
// `xdotool mousemove 100 100 mousemove 101 100 ...` (see pointer_hook_bench.sh). With CLICK_MS
// above 0, a click run goes meanwhile: a left click every CLICK_MS milliseconds through the
// program's own clicker, whose tagged input passes through the procedure too. At the end a move
// sent with SendInput shows whether the hook is still installed. Prints p50, p99 and max in
// microseconds.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

#include "bench/figures.h"
#include "bench/win32/procedure_probe.h"
#include "platform/win32/factories.h"
#include "platform/win32/hooks/hook_thread.h"
#include "tests/e2e/tools/receiver/receiver_window.h"

namespace {

// Under Wine, X pointer motion reaches the low-level hooks only over a Wine window, not over
// the bare desktop: the receiver window under the moves, served on its own thread.
constexpr RECT PAD{150, 150, 650, 550};

// Whether an untagged move sent now still reaches the listener.
bool still_hooked(const std::atomic<std::size_t>& moves) {
  const std::size_t before = moves.load();
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = 3;
  input.mi.dwFlags = MOUSEEVENTF_MOVE;
  SendInput(1, &input, sizeof input);
  for (int i = 0; i < 200 && moves.load() == before; ++i) Sleep(10);
  return moves.load() != before;
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t wanted = std::min<std::size_t>(
      argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 10000, bench::MAX_PROBE_SAMPLES);
  const long click_ms = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 0;
  win32::set_pointer_procedure_probe(&bench::record_probe);
  std::atomic<std::size_t> moves{0};
  std::atomic<std::size_t> clicks{0};
  auto listeners = win32::make_pointer_listeners();
  auto listener =
      listeners->start({.on_move = [&](int, int) { ++moves; },
                        .on_click = [&](int, int, platform::MouseButton, bool) { ++clicks; }});
  std::atomic<bool> done{false};
  std::atomic<int> clicks_made{0};
  std::thread click_run([&] {
    if (click_ms <= 0) return;
    auto clicker = win32::make_clicker();
    while (!done) {
      clicker->click("left");
      ++clicks_made;
      Sleep(static_cast<DWORD>(click_ms));
    }
  });
  std::optional<receiver::ReceiverWindow> pad(std::in_place, PAD, [](const receiver::Event&) {});
  const auto started = std::chrono::steady_clock::now();
  std::printf("ready\n");
  std::fflush(stdout);
  // Until no move has come for 3 s once moves have begun (30 s before): the click run's own
  // input alone must not keep it going.
  bench::serve_until_probed(
      wanted, [&moves] { return moves.load(); }, std::chrono::seconds(30), std::chrono::seconds(3));
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  pad.reset();
  win32::set_pointer_procedure_probe(nullptr);
  done = true;
  click_run.join();
  const bool hooked = still_hooked(moves);
  listener.reset();

  const std::vector<double> us = bench::probe_microseconds();
  const std::size_t count = us.size();
  const bench::Spread procedure = bench::spread(us);
  std::printf("pointer hook procedure%s: %zu events (%zu moves, %zu button events delivered)\n",
              click_ms > 0 ? " with a click run" : "", count, moves.load(), clicks.load());
  std::printf("over %.1f s; the click run made %d clicks\n", seconds, clicks_made.load());
  std::printf("pointer hook procedure time: p50 %.2f us, p99 %.2f us, max %.2f us\n", procedure.p50,
              procedure.p99, procedure.max);
  std::printf("hook still installed afterwards: %s\n", hooked ? "yes" : "NO");
  return count >= wanted && hooked ? 0 : 1;
}
