#pragma once
// What a hook procedure's probe (win32::set_procedure_probe, set_pointer_procedure_probe)
// measured: one sample a call, in performance-counter ticks, stored on the hook thread into
// memory set aside before, so that measuring adds no allocation to the procedure.

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bench {

inline constexpr std::size_t MAX_PROBE_SAMPLES = 1'000'000;

namespace detail {
inline std::vector<std::int64_t> probe_ticks(MAX_PROBE_SAMPLES);
inline std::atomic<std::size_t> probe_calls{0};
}  // namespace detail

// The probe: on the hook thread, inside the procedure's caller.
inline void record_probe(std::int64_t ticks) {
  const std::size_t i = detail::probe_calls.load(std::memory_order_relaxed);
  if (i < MAX_PROBE_SAMPLES) detail::probe_ticks[i] = ticks;
  detail::probe_calls.store(i + 1, std::memory_order_release);
}

// How many calls the probe has seen so far.
inline std::size_t probe_calls() { return detail::probe_calls.load(std::memory_order_acquire); }

// The samples stored, in microseconds: read once the probe is off.
inline std::vector<double> probe_microseconds() {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  const std::size_t count = std::min(probe_calls(), MAX_PROBE_SAMPLES);
  std::vector<double> us;
  us.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    us.push_back(static_cast<double>(detail::probe_ticks[i]) * 1e6 /
                 static_cast<double>(frequency.QuadPart));
  }
  return us;
}

// Serves this thread's messages until the probe has seen `wanted` calls, or until the count that
// `progress()` gives has stood still for `quiet_before` (while it has not yet moved) or
// `quiet_after` (once it has).
template <class Progress>
void serve_until_probed(std::size_t wanted, Progress progress, std::chrono::seconds quiet_before,
                        std::chrono::seconds quiet_after) {
  const std::size_t first = progress();
  std::size_t last = first;
  auto last_change = std::chrono::steady_clock::now();
  while (probe_calls() < wanted) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    const std::size_t now = progress();
    if (now != last) {
      last = now;
      last_change = std::chrono::steady_clock::now();
    } else if (std::chrono::steady_clock::now() - last_change >
               (now == first ? quiet_before : quiet_after)) {
      return;
    }
  }
}

}  // namespace bench
