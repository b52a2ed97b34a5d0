// Time spent inside the program's low-level keyboard hook procedure, per key event.
//
//   bench_hook_procedure [EVENTS]   (default 10000)
//
// Installs the program's keyboard hooks with an all-keys hook (every key is copied then), prints
// "ready", and measures the procedure for each event until EVENTS have been seen or nothing came
// for 30 s. Send the keys from outside, e.g. `xdotool key --delay 1 a a a ...` (see
// hook_bench.sh). Prints p50, p99 and max in microseconds.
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

double percentile(std::vector<double> sorted, double p) {
  if (sorted.empty()) return 0;
  const auto index = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[index];
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t wanted =
      std::min<std::size_t>(argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 10000, MAX_EVENTS);
  win32::set_procedure_probe(&record);
  auto hooks = win32::make_keyboard_hooks();
  std::atomic<std::size_t> delivered{0};
  hooks->add_key_hook([&](const platform::KeyEvent&) { ++delivered; });
  std::printf("ready\n");
  std::fflush(stdout);

  std::size_t last = 0;
  auto last_change = std::chrono::steady_clock::now();
  while (measured.load(std::memory_order_acquire) < wanted) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::size_t now = measured.load(std::memory_order_acquire);
    if (now != last) {
      last = now;
      last_change = std::chrono::steady_clock::now();
    } else if (std::chrono::steady_clock::now() - last_change > std::chrono::seconds(30)) {
      break;
    }
  }
  hooks.reset();
  win32::set_procedure_probe(nullptr);

  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  const std::size_t count = std::min(measured.load(), MAX_EVENTS);
  std::vector<double> us;
  us.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    us.push_back(static_cast<double>(ticks[i]) * 1e6 / static_cast<double>(frequency.QuadPart));
  }
  std::sort(us.begin(), us.end());
  std::printf("hook procedure: %zu events (%zu delivered to the callback)\n", count,
              delivered.load());
  std::printf("hook procedure time: p50 %.2f us, p99 %.2f us, max %.2f us\n", percentile(us, 0.5),
              percentile(us, 0.99), us.empty() ? 0.0 : us.back());
  return count >= wanted ? 0 : 1;
}
