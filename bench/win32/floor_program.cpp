// The floor for what the program does: each activity done the least way a Win32 program can,
// with no window, no settings and no checks, to set our timings and our costs beside.
//
//   bench_floor_program click CLICKS [PERIOD_MS [left|right [PHASE_MS]]]
//                                                  a left (or right) click every PERIOD_MS (100);
//                                                  with PHASE_MS, the first at the next moment
//                                                  the performance counter stands at PHASE_MS
//                                                  past a whole PERIOD_MS, so that two of them
//                                                  keep out of step by a set time
//   bench_floor_program move COUNT [PERIOD_MS]     a pointer move every PERIOD_MS (10), to and
//                                                  fro, as a playback of moves does
//   bench_floor_program wait SECONDS               one wait on a timer, nothing else
//   bench_floor_program hooks SECONDS              a low-level keyboard and pointer hook and a
//                                                  message loop, as a recording has
//
// Clicks and moves leave at absolute deadlines (the start plus k periods, so no lateness adds
// up): a high-resolution waitable timer set SPIN_MS before each (bench/win32/floor_wait.h),
// then a yielding spin at the highest priority, then one SendInput. Prints "ready" as it begins;
// at the end the CPU time its thread used and, for clicks and moves, |period - PERIOD_MS| when
// each SendInput returned.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/figures.h"
#include "bench/win32/floor_wait.h"
#include "bench/win32/thread_cpu.h"

namespace {

using bench::now_ms;
using bench::floor_loop::make_timer;
using bench::floor_loop::wait_on;
using bench::floor_loop::wait_until;

INPUT mouse_input(DWORD flags, LONG dx = 0) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  input.mi.dx = dx;
  return input;
}

// The next moment, from now, that stands `phase` ms past a whole `period` of the counter.
double next_in_phase(double period, double phase) {
  const double now = now_ms();
  double at = std::floor(now / period) * period + phase;
  while (at <= now) at += period;
  return at;
}

// `cycles` events PERIOD_MS apart; returns when each SendInput returned.

std::vector<double> send_every(double period, int cycles, bool moves, bool right, double phase) {
  HANDLE timer = make_timer();
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
  INPUT click[2] = {mouse_input(right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN),
                    mouse_input(right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP)};
  std::vector<double> sent;
  const double start = phase >= 0 ? next_in_phase(period, phase) : now_ms();
  for (int k = 0; k < cycles; ++k) {
    wait_until(timer, start + k * period);
    if (moves) {
      INPUT move = mouse_input(MOUSEEVENTF_MOVE, k % 2 ? -1 : 1);
      SendInput(1, &move, sizeof(INPUT));
    } else {
      SendInput(2, click, sizeof(INPUT));
    }
    sent.push_back(now_ms());
  }
  CloseHandle(timer);
  return sent;
}

LRESULT CALLBACK pass_on(int code, WPARAM wparam, LPARAM lparam) {
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

// The hooks a recording holds, served by this thread's message loop for `seconds`.
void hold_hooks(double seconds) {
  const HINSTANCE self = GetModuleHandleW(nullptr);
  HHOOK keys = SetWindowsHookExW(WH_KEYBOARD_LL, pass_on, self, 0);
  HHOOK pointer = SetWindowsHookExW(WH_MOUSE_LL, pass_on, self, 0);
  const UINT_PTR timer = SetTimer(nullptr, 0, static_cast<UINT>(seconds * 1000), nullptr);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0 && msg.message != WM_TIMER) DispatchMessageW(&msg);
  KillTimer(nullptr, timer);
  UnhookWindowsHookEx(pointer);
  UnhookWindowsHookEx(keys);
}

void print_cost(double cpu_ms, double seconds, int cycles) {
  std::printf("floor cost: CPU %.3f ms over %.3f s (%.3f %%)", cpu_ms, seconds,
              cpu_ms / seconds / 10.0);
  if (cycles > 0) std::printf(", %.4f ms a cycle", cpu_ms / cycles);
  std::printf("\n");
}

int usage(const char* me) {
  std::fprintf(stderr,
               "usage: %s click|move COUNT [PERIOD_MS [left|right [PHASE_MS]]] | wait|hooks "
               "SECONDS\n",
               me);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage(argv[0]);
  const std::string mode = argv[1];
  const double number = std::atof(argv[2]);
  const bool sends = mode == "click" || mode == "move";
  if (!sends && mode != "wait" && mode != "hooks") return usage(argv[0]);
  std::printf("ready\n");
  std::fflush(stdout);

  const double before = bench::thread_cpu_ms();
  const double start = now_ms();
  std::vector<double> sent;
  if (sends) {
    const double period = argc > 3 ? std::atof(argv[3]) : (mode == "click" ? 100.0 : 10.0);
    const bool right = argc > 4 && std::strcmp(argv[4], "right") == 0;
    const double phase = argc > 5 ? std::atof(argv[5]) : -1.0;
    sent = send_every(period, static_cast<int>(number), mode == "move", right, phase);
    const std::vector<double> periods = bench::periods(sent);
    const bench::Spread s = bench::spread(bench::jitter(periods, period));
    std::printf(
        "floor, SendInput returned: n %zu  mean period %.3f  jitter p50 %.3f  p99 %.3f  max %.3f "
        "ms\n",
        s.n, bench::mean(periods), s.p50, s.p99, s.max);
    bench::write_periods("floor_sender_" + mode + (right ? "_right" : ""), periods, period);
  } else if (mode == "wait") {
    HANDLE timer = make_timer();
    wait_on(timer, number * 1000.0);
    CloseHandle(timer);
  } else {
    hold_hooks(number);
  }
  print_cost(bench::thread_cpu_ms() - before, (now_ms() - start) / 1000.0,
             sends ? static_cast<int>(sent.size()) : 0);
  return 0;
}
