// Time spent inside the program's low-level pointer hook procedure, per pointer event.
//
//   bench_pointer_hook_procedure [EVENTS] [CLICK_MS]   (defaults 10000 and 0)
//
// Starts a pointer listener as a recording does, prints "ready", and measures the procedure for
// each event until EVENTS have been seen or nothing came for 30 s. Move the pointer from outside,
// e.g. `xdotool mousemove 100 100 mousemove 101 100 ...` (see pointer_hook_bench.sh). With
// CLICK_MS above 0, a click run goes meanwhile: a left click every CLICK_MS milliseconds through
// the program's own clicker, whose tagged input passes through the procedure too. At the end a
// move sent with SendInput shows whether the hook is still installed. Prints p50, p99 and max in
// microseconds.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/win32/factories.h"
#include "platform/win32/keyboard/hook_thread.h"

namespace {

constexpr std::size_t MAX_EVENTS = 1'000'000;
std::vector<std::int64_t> ticks(MAX_EVENTS);
std::atomic<std::size_t> measured{0};

// On the hook thread, inside the procedure's caller: a store into memory set aside before.
void record(std::int64_t t) {
  const std::size_t i = measured.load(std::memory_order_relaxed);
  if (i < MAX_EVENTS) ticks[i] = t;
  measured.store(i + 1, std::memory_order_release);
}

double percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  const auto index = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[index];
}

void wait_for_events(std::size_t wanted) {
  std::size_t last = 0;
  auto last_change = std::chrono::steady_clock::now();
  while (measured.load(std::memory_order_acquire) < wanted) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::size_t now = measured.load(std::memory_order_acquire);
    if (now != last) {
      last = now;
      last_change = std::chrono::steady_clock::now();
    } else if (std::chrono::steady_clock::now() - last_change > std::chrono::seconds(30)) {
      return;
    }
  }
}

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
  const std::size_t wanted =
      std::min<std::size_t>(argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 10000, MAX_EVENTS);
  const long click_ms = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 0;
  win32::set_pointer_procedure_probe(&record);
  std::atomic<std::size_t> moves{0};
  std::atomic<std::size_t> clicks{0};
  auto listeners = win32::make_pointer_listeners();
  auto listener =
      listeners->start({.on_move = [&](int, int) { ++moves; },
                        .on_click = [&](int, int, const std::string&, bool) { ++clicks; }});
  std::atomic<bool> done{false};
  std::thread click_run([&] {
    if (click_ms <= 0) return;
    auto clicker = win32::make_clicker();
    while (!done) {
      clicker->click("left");
      Sleep(static_cast<DWORD>(click_ms));
    }
  });
  std::printf("ready\n");
  std::fflush(stdout);
  wait_for_events(wanted);
  win32::set_pointer_procedure_probe(nullptr);
  done = true;
  click_run.join();
  const bool hooked = still_hooked(moves);
  listener.reset();

  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  const std::size_t count = std::min(measured.load(), MAX_EVENTS);
  std::vector<double> us;
  us.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    us.push_back(static_cast<double>(ticks[i]) * 1e6 / static_cast<double>(frequency.QuadPart));
  }
  std::sort(us.begin(), us.end());
  std::printf("pointer hook procedure%s: %zu events (%zu moves, %zu button events delivered)\n",
              click_ms > 0 ? " with a click run" : "", count, moves.load(), clicks.load());
  std::printf("pointer hook procedure time: p50 %.2f us, p99 %.2f us, max %.2f us\n",
              percentile(us, 0.5), percentile(us, 0.99), us.empty() ? 0.0 : us.back());
  std::printf("hook still installed afterwards: %s\n", hooked ? "yes" : "NO");
  return count >= wanted && hooked ? 0 : 1;
}
