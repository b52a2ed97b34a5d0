// Where the tail of the wait between two clicks is born: the clock's wait of 0.1 s taken whole,
// then its parts one by one, then other ways of finishing it, each with its CPU cost.
//
//   bench_wait_tail [CYCLES]      (default 300 waits of 0.1 s per way)
//
// All on one thread at normal priority, as the click worker waits:
//   1. the clock's wait (Win32Clock::wait): how late it ends;
//   2. its parts: how late the waitable timer wakes for the first stretch, how late each of the
//      short sleeps of the finish ends (at the raised priority), the longest the thread went
//      unscheduled while it spun the last stretch, and how late the whole ends;
//   3. other margins for the timer and the spin (4 ms and 0.2 ms are the clock's own), and
//      finishes that spin all of their last 2, 4 or 8 ms at the raised priority, no sleeps.
// CPU: the thread's own user and kernel time per wait, as the system counts it.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "bench/figures.h"
#include "bench/win32/thread_cpu.h"
#include "platform/win32/clock/short_sleep.h"
#include "platform/win32/clock/wait_timer.h"
#include "platform/win32/clock/win32_clock.h"

namespace {

using bench::now_ms;
using win32::Win32Clock;

constexpr double PERIOD_MS = 100.0;

void timer_wait(double ms) {
  win32::WaitTimer& timer = win32::WaitTimer::of_this_thread();
  timer.start(ms / 1000.0);
  WaitForSingleObject(timer.handle(), INFINITE);
}

// Spins to `end`, returning the longest gap between two readings of the clock.
double spin_until(double end) {
  double longest = 0;
  for (double last = now_ms(), t = last; t < end; last = t) {
    t = now_ms();
    longest = std::max(longest, t - last);
    YieldProcessor();
  }
  return longest;
}

struct Series {
  std::string name;
  std::vector<double> late;  // how late the wait ended, ms
  double cpu_ms = 0;         // the thread's CPU time over all cycles
};

void print(const Series& s, int cycles) {
  const bench::Spread sp = bench::spread(s.late);
  std::printf(
      "  %-44s n %4zu  p50 %7.3f  p99 %7.3f  max %7.3f ms;  CPU %6.3f ms a wait (%.1f %%)\n",
      s.name.c_str(), sp.n, sp.p50, sp.p99, sp.max, s.cpu_ms / cycles,
      100.0 * s.cpu_ms / (cycles * PERIOD_MS));
}

template <class Wait>
Series measure(const char* name, int cycles, Wait wait) {
  Series s{name, {}, 0};
  const double cpu = bench::thread_cpu_ms();
  for (int i = 0; i < cycles; ++i) {
    const double due = now_ms() + PERIOD_MS;
    wait(due);
    s.late.push_back(now_ms() - due);
  }
  s.cpu_ms = bench::thread_cpu_ms() - cpu;
  return s;
}

// Timer to `margin_ms` before the due time, then at the raised priority short sleeps until
// `spin_ms` are left, then a spin: the clock's way, with other margins. Notes the parts' times.
struct Parts {
  std::vector<double> timer_late, sleep_late, spin_gap;
};

void finish_wait(double due, double margin_ms, double spin_ms, Parts* parts) {
  const double timer_due = due - margin_ms;
  timer_wait(timer_due - now_ms());
  if (parts) parts->timer_late.push_back(now_ms() - timer_due);
  const win32::RaisedPriority raised;
  for (double left = due - now_ms(); left > spin_ms; left = due - now_ms()) {
    const double asked = std::min(left - spin_ms, Win32Clock::SLEEP_SECONDS * 1000.0);
    const double start = now_ms();
    win32::short_sleep(asked / 1000.0);
    if (parts) parts->sleep_late.push_back(now_ms() - start - asked);
  }
  const double gap = spin_until(due);
  if (parts) parts->spin_gap.push_back(gap);
}

std::string way(double margin_ms, double spin_ms) {
  char text[80];
  std::snprintf(text, sizeof text, "timer %.0f ms early, %s %.1f ms", margin_ms,
                margin_ms == spin_ms ? "spin all" : "sleeps, spin", spin_ms);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const int cycles = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
  const double finish_ms = Win32Clock::FINISH_SECONDS * 1000.0;
  const double spin_ms = Win32Clock::SPIN_SECONDS * 1000.0;
  Win32Clock clock;
  const auto stop = clock.make_stop_signal();

  std::vector<Series> series;
  series.push_back(measure(("the clock's wait: " + way(finish_ms, spin_ms)).c_str(), cycles,
                           [&](double) { clock.wait(PERIOD_MS / 1000.0, *stop); }));
  Parts parts;
  series.push_back(measure("  the same, its parts timed", cycles,
                           [&](double due) { finish_wait(due, finish_ms, spin_ms, &parts); }));
  // Other margins, and finishes that spin all of their last stretch.
  for (const auto& [margin, spin] :
       {std::pair{8.0, 0.2}, {8.0, 1.5}, {2.0, 2.0}, {4.0, 4.0}, {8.0, 8.0}}) {
    series.push_back(
        measure(way(margin, spin).c_str(), cycles, [&, margin = margin, spin = spin](double due) {
          finish_wait(due, margin, spin, nullptr);
        }));
  }

  std::printf("the wait between clicks at 0.1 s, %d waits each, how late it ended:\n", cycles);
  for (const Series& s : series) print(s, cycles);
  std::printf(" the parts of the clock's wait (ms):\n");
  const auto part = [](const char* what, const std::vector<double>& v) {
    const bench::Spread sp = bench::spread(v);
    std::printf("  %-44s n %4zu  p50 %7.3f  p99 %7.3f  max %7.3f\n", what, sp.n, sp.p50, sp.p99,
                sp.max);
  };
  part("timer woke late by", parts.timer_late);
  part("a short sleep ended late by", parts.sleep_late);
  part("longest gap while spinning", parts.spin_gap);
  bench::write_samples("wait_late_clock", series.front().late);
  bench::write_samples("wait_timer_late", parts.timer_late);
  return 0;
}
