// From a start/stop hotkey press to the first click of the run it starts, in the real program.
//
//   bench_hook_latency TOGGLES [SETTLE_MS]
//
// Shows a topmost receiver window at (700, 400), 500 x 350, and watches F6 with a low-level hook
// of its own, installed after the program's and so called just before it for each key. The
// program (motrelle.exe, idle, interval at its default 0.1 s) is started first and the pointer
// put over the receiver; then TOGGLES presses of F6 are sent from outside (hook_bench.sh). Press
// k (from 0) starts a run when k is even and stops it when odd. Every press and every left-button
// press the receiver gets is timed with the performance counter in this one process, and once
// all presses have come and SETTLE_MS (default 500) passed:
//   - latency of each start to the first click after it: p50, p99, max;
//   - missed toggles: a start with no click before the next press, or clicks after a stop.
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace {

std::mutex mutex;
std::vector<LONGLONG> presses;  // F6 key-downs
std::vector<LONGLONG> clicks;   // left-button presses on the receiver
bool f6_down = false;           // hook thread only: auto-repeat is no new press

LONGLONG now() {
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return t.QuadPart;
}

LRESULT CALLBACK key_hook(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HC_ACTION) {
    const auto& key = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(lparam);
    if (key.vkCode == VK_F6) {
      const bool down = (key.flags & LLKHF_UP) == 0;
      if (down && !f6_down) {
        std::lock_guard lock(mutex);
        presses.push_back(now());
      }
      f6_down = down;
    }
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

LRESULT CALLBACK receiver(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) {
    std::lock_guard lock(mutex);
    clicks.push_back(now());
    return 0;
  }
  if (msg == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

double percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  return sorted[static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5)];
}

void report(std::size_t toggles) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  const auto ms = [&](LONGLONG ticks) {
    return static_cast<double>(ticks) * 1000.0 / static_cast<double>(frequency.QuadPart);
  };
  std::lock_guard lock(mutex);
  std::vector<double> latencies;
  std::size_t missed = 0;
  for (std::size_t k = 0; k < presses.size(); ++k) {
    const LONGLONG from = presses[k];
    const LONGLONG to = k + 1 < presses.size() ? presses[k + 1] : LLONG_MAX;
    const auto first = std::lower_bound(clicks.begin(), clicks.end(), from);
    const bool clicked = first != clicks.end() && *first < to;
    if (k % 2 == 0) {
      if (clicked) latencies.push_back(ms(*first - from));
      missed += clicked ? 0 : 1;
    } else {
      missed += clicked ? 1 : 0;
    }
  }
  std::sort(latencies.begin(), latencies.end());
  std::printf("hotkey presses seen: %zu of %zu, clicks: %zu\n", presses.size(), toggles,
              clicks.size());
  std::printf("key to first click: %zu runs, p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
              latencies.size(), percentile(latencies, 0.5), percentile(latencies, 0.99),
              latencies.empty() ? 0.0 : latencies.back());
  std::printf("missed toggles: %zu\n", missed);
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t toggles = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
  const DWORD settle_ms = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 500;

  DWORD hook_thread_id = 0;
  HANDLE hooked = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread hook_thread([&] {
    hook_thread_id = GetCurrentThreadId();
    HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, key_hook, GetModuleHandleW(nullptr), 0);
    SetEvent(hooked);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    }
    if (hook) UnhookWindowsHookEx(hook);
  });
  WaitForSingleObject(hooked, INFINITE);
  CloseHandle(hooked);

  WNDCLASSW wc{};
  wc.lpfnWndProc = receiver;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  wc.lpszClassName = L"MotrelleBenchReceiver";
  RegisterClassW(&wc);
  HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, wc.lpszClassName,
                                L"hook latency receiver", WS_POPUP | WS_VISIBLE, 700, 400, 500, 350,
                                nullptr, nullptr, wc.hInstance, nullptr);
  std::printf("ready\n");
  std::fflush(stdout);

  // Until every press has come and the last run had time to click; or 20 s with no press.
  LONGLONG last_seen = now();
  std::size_t last_count = 0;
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    std::size_t count;
    {
      std::lock_guard lock(mutex);
      count = presses.size();
    }
    if (count != last_count) {
      last_count = count;
      last_seen = now();
    }
    const double quiet_ms =
        static_cast<double>(now() - last_seen) * 1000.0 / static_cast<double>(frequency.QuadPart);
    if ((count >= toggles && quiet_ms > settle_ms) || quiet_ms > 20000) break;
  }
  DestroyWindow(window);
  PostThreadMessageW(hook_thread_id, WM_QUIT, 0, 0);
  hook_thread.join();
  report(toggles);
  return 0;
}
