// From a press of the start/stop hotkey to the first click of the run it starts, in the real
// program, and whether rapid presses ever miss a toggle.
//
//   bench_hook_latency [RUNS] [RAPID_TOGGLES]      (defaults 50 and 1000)
//
// Start the program first (motrelle.exe, idle, interval at its default 0.1 s). This shows a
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
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

std::vector<LONGLONG> clicks;  // left-button presses on the receiver
LONGLONG frequency = 1;

LONGLONG now() {
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return t.QuadPart;
}

double ms_between(LONGLONG from, LONGLONG to) {
  return static_cast<double>(to - from) * 1000.0 / static_cast<double>(frequency);
}

LRESULT CALLBACK receiver(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_LBUTTONDOWN) {
    clicks.push_back(now());
    return 0;
  }
  if (msg == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

// Serves the receiver for `ms` milliseconds, or until `done` holds.
template <class Done>
void serve(double ms, Done done) {
  const LONGLONG start = now();
  while (!done() && ms_between(start, now()) < ms) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
  }
}

// Presses and releases F6; returns the time just before the press went out.
LONGLONG press_f6() {
  INPUT keys[2]{};
  for (INPUT& key : keys) {
    key.type = INPUT_KEYBOARD;
    key.ki.wVk = VK_F6;
    key.ki.wScan = static_cast<WORD>(MapVirtualKeyW(VK_F6, MAPVK_VK_TO_VSC));
  }
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  const LONGLONG at = now();
  SendInput(2, keys, sizeof(INPUT));
  return at;
}

// The first click at or after `from`, waiting up to `ms`; 0 when none came.
LONGLONG first_click_after(LONGLONG from, double ms) {
  const auto found = [&] {
    return std::find_if(clicks.begin(), clicks.end(), [&](LONGLONG t) { return t >= from; });
  };
  serve(ms, [&] { return found() != clicks.end(); });
  return found() == clicks.end() ? 0 : *found();
}

double percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  return sorted[static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5)];
}

void print_latencies(const char* what, std::vector<double> latencies) {
  std::sort(latencies.begin(), latencies.end());
  std::printf("%s: %zu runs, p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", what, latencies.size(),
              percentile(latencies, 0.5), percentile(latencies, 0.99),
              latencies.empty() ? 0.0 : latencies.back());
}

void measure_runs(int runs) {
  std::vector<double> latencies;
  int missed = 0;
  for (int i = 0; i < runs; ++i) {
    const LONGLONG pressed = press_f6();
    const LONGLONG clicked = first_click_after(pressed, 2000);
    if (clicked) {
      latencies.push_back(ms_between(pressed, clicked));
    } else {
      ++missed;
    }
    serve(250, [] { return false; });
    press_f6();
    serve(200, [] { return false; });
  }
  print_latencies("key to first click", latencies);
  std::printf("starts without a click: %d\n", missed);
}

void rapid_toggles(int toggles) {
  std::vector<double> latencies;
  int missed = 0;
  const LONGLONG began = now();
  for (int i = 0; i + 1 < toggles; i += 2) {
    const LONGLONG started = press_f6();
    const LONGLONG clicked = first_click_after(started, 2000);
    if (!clicked) {
      ++missed;  // the press stopped a run that should not have been going, or started nothing
      continue;
    }
    latencies.push_back(ms_between(started, clicked));
    press_f6();
    serve(30, [] { return false; });
    const auto late = std::count_if(clicks.begin(), clicks.end(), [&](LONGLONG t) {
      return t > clicked && ms_between(started, t) >= 100;
    });
    if (late > 0) ++missed;
  }
  // The last run must be over: no click once the presses have ended.
  const std::size_t before = clicks.size();
  serve(300, [] { return false; });
  if (clicks.size() != before) ++missed;
  std::printf("rapid toggles: %d presses in %.1f s, %zu clicks\n", toggles,
              ms_between(began, now()) / 1000.0, clicks.size());
  print_latencies("rapid key to first click", latencies);
  std::printf("missed toggles: %d\n", missed);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 50;
  const int toggles = argc > 2 ? std::atoi(argv[2]) : 1000;
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  frequency = f.QuadPart;

  WNDCLASSW wc{};
  wc.lpfnWndProc = receiver;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  wc.lpszClassName = L"MotrelleBenchReceiver";
  RegisterClassW(&wc);
  HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, wc.lpszClassName,
                                L"hook latency receiver", WS_POPUP | WS_VISIBLE, 700, 400, 500, 350,
                                nullptr, nullptr, wc.hInstance, nullptr);
  SetCursorPos(950, 575);
  serve(500, [] { return false; });  // the pointer settles (Wine replays stray moves)

  measure_runs(runs);
  clicks.clear();
  rapid_toggles(toggles);
  DestroyWindow(window);
  return 0;
}
