// Time spent inside the program's low-level keyboard hook procedure, per key event.
//
//   bench_hook_procedure [EVENTS]   (default 10000)
//
// Installs the program's keyboard hooks with an all-keys hook (every key is copied then), shows a
// window at (700, 400), 300 x 200, for the keys to go to (Wine hands X key events to the window
// that has the focus), prints "ready", and measures the procedure for each event until EVENTS
// have been seen or nothing came for 30 s. Send the keys from outside, e.g. `xdotool key
// --delay 1 a a a ...` (see hook_bench.sh). Prints p50, p99 and max in microseconds.
//
// Then, for the facility's own share of the hotkey's latency, presses F6 50 times with SendInput
// and times each press to the start of the hotkey callback on the dispatcher thread.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "bench/figures.h"
#include "bench/win32/procedure_probe.h"
#include "platform/win32/factories.h"
#include "platform/win32/hooks/hook_thread.h"

namespace {

LONGLONG ticks_now() {
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return t.QuadPart;
}

// Sorted milliseconds from SendInput to the callback, for each press that reached it.
std::vector<double> hotkey_callback_latency(platform::KeyboardHooks& hooks) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  std::atomic<LONGLONG> fired{0};
  const auto id = hooks.add_hotkey("f6", [&] { fired = ticks_now(); });
  std::vector<double> ms;
  for (int i = 0; i < 50; ++i) {
    INPUT keys[2]{};
    for (INPUT& key : keys) {
      key.type = INPUT_KEYBOARD;
      key.ki.wVk = VK_F6;
    }
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    fired = 0;
    const LONGLONG sent = ticks_now();
    SendInput(2, keys, sizeof(INPUT));
    // Spinning, so that the wait itself adds no timer granularity.
    while (!fired && ticks_now() - sent < 2 * frequency.QuadPart) std::this_thread::yield();
    if (fired) {
      ms.push_back(static_cast<double>(fired - sent) * 1000.0 /
                   static_cast<double>(frequency.QuadPart));
    }
    Sleep(50);
  }
  hooks.remove(id);
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t wanted = std::min<std::size_t>(
      argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 10000, bench::MAX_PROBE_SAMPLES);
  win32::set_procedure_probe(&bench::record_probe);
  auto hooks = win32::make_keyboard_hooks();
  std::atomic<std::size_t> delivered{0};
  hooks->add_key_hook([&](const platform::KeyEvent&) { ++delivered; });
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  wc.lpszClassName = L"MotrelleBenchKeys";
  RegisterClassW(&wc);
  HWND window = CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"hook procedure bench",
                                WS_POPUP | WS_VISIBLE, 700, 400, 300, 200, nullptr, nullptr,
                                wc.hInstance, nullptr);
  SetForegroundWindow(window);
  std::printf("ready\n");
  std::fflush(stdout);

  bench::serve_until_probed(wanted, bench::probe_calls, std::chrono::seconds(30),
                            std::chrono::seconds(30));
  win32::set_procedure_probe(nullptr);
  const std::vector<double> callback_ms = hotkey_callback_latency(*hooks);
  hooks.reset();
  DestroyWindow(window);

  const std::vector<double> us = bench::probe_microseconds();
  const std::size_t count = us.size();
  const bench::Spread procedure = bench::spread(us);
  const bench::Spread callback = bench::spread(callback_ms);
  std::printf("hook procedure: %zu events (%zu delivered to the callback)\n", count,
              delivered.load());
  std::printf("hook procedure time: p50 %.2f us, p99 %.2f us, max %.2f us\n", procedure.p50,
              procedure.p99, procedure.max);
  std::printf("key to hotkey callback: p50 %.2f ms, p99 %.2f ms, max %.2f ms (%zu presses)\n",
              callback.p50, callback.p99, callback.max, callback.n);
  return count >= wanted ? 0 : 1;
}
