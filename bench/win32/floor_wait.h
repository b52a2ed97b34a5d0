#pragma once
// The floor program's way of waiting to a deadline, which bench_wait_tail also sets beside the
// clock's: a high-resolution waitable timer set SPIN_MS before it, then a spin that yields to
// any ready thread.
#include <windows.h>

#include "bench/figures.h"

namespace bench::floor_loop {

// How early the timer is set: it wakes up to a millisecond or two late under Wine.
constexpr double SPIN_MS = 2.0;

inline HANDLE make_timer() {
  constexpr DWORD HIGH_RESOLUTION = 0x00000002;  // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
  HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, HIGH_RESOLUTION, TIMER_ALL_ACCESS);
  return timer ? timer : CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
}

inline void wait_on(HANDLE timer, double ms) {
  if (ms <= 0) return;
  LARGE_INTEGER due;
  due.QuadPart = -static_cast<LONGLONG>(ms * 1e4);  // relative, in 100 ns units
  SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE);
  WaitForSingleObject(timer, INFINITE);
}

// Until `deadline`, in ms on bench::now_ms's clock.
inline void wait_until(HANDLE timer, double deadline) {
  wait_on(timer, deadline - SPIN_MS - now_ms());
  while (now_ms() < deadline) SwitchToThread();
}

}  // namespace bench::floor_loop
