// Where the tail of the wait between two clicks is born: the clock's wait of 0.1 s taken whole,
// then its parts one by one, then other ways of finishing it, each with its CPU cost.
//
//   bench_wait_tail [CYCLES]      (default 300 waits of 0.1 s per way)
//
// The ways take their waits in turn, one wait each, so that all of them meet the same stretches
// of a busy machine. All on one thread at normal priority, as the click worker waits:
//   1. the clock's wait (Win32Clock::wait): how late it ends;
//   2. its parts: how late the waitable timer wakes for the first stretch, how late each of the
//      short sleeps of the finish ends (at the raised priority), the longest the thread went
//      unscheduled while it spun the last stretch, and how late the whole ends;
//   3. other margins for the timer, the sleeps and the spin (the clock's are 12, 4 and 0.5 ms;
//      4, 1 and 0.2 ms were its margins before), a finish that spins all of its last 2 ms, and
//      the floor program's way: a timer 2 ms early, then a spin that hands the processor to any
//      ready thread.
// CPU: the thread's own user and kernel time per wait, as the system counts it.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bench/figures.h"
#include "bench/win32/floor_wait.h"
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

// One way of ending a wait at its due time (ms on bench::now_ms's clock).
struct Way {
  Series series;
  std::function<void(double due)> wait;
};

// Each cycle gives every way one wait of PERIOD_MS, in turn.
void measure_in_turn(std::vector<Way>& ways, int cycles) {
  for (int i = 0; i < cycles; ++i) {
    for (Way& way : ways) {
      const double cpu = bench::thread_cpu_ms();
      const double due = now_ms() + PERIOD_MS;
      way.wait(due);
      way.series.late.push_back(now_ms() - due);
      way.series.cpu_ms += bench::thread_cpu_ms() - cpu;
    }
  }
}

// Timer to `margin_ms` before the due time, then at the raised priority short sleeps until
// `spin_ms` are left, then a spin: the clock's way, with other margins. Notes the parts' times.
struct Parts {
  std::vector<double> timer_late, sleep_late, spin_gap;
};

void finish_wait(double due, double margin_ms, double spin_ms, double sleep_ms, Parts* parts) {
  const double timer_due = due - margin_ms;
  timer_wait(timer_due - now_ms());
  if (parts) parts->timer_late.push_back(now_ms() - timer_due);
  const win32::RaisedPriority raised;
  for (double left = due - now_ms(); left > spin_ms; left = due - now_ms()) {
    const double asked = std::min(left - spin_ms, sleep_ms);
    const double start = now_ms();
    win32::short_sleep(asked / 1000.0);
    if (parts) parts->sleep_late.push_back(now_ms() - start - asked);
  }
  const double gap = spin_until(due);
  if (parts) parts->spin_gap.push_back(gap);
}

// The floor program's own way, on this thread's timer.
void floor_wait(double due) {
  bench::floor_loop::wait_until(win32::WaitTimer::of_this_thread().handle(), due);
}

std::string way(double margin_ms, double spin_ms, double sleep_ms) {
  char text[80];
  if (margin_ms == spin_ms) {
    std::snprintf(text, sizeof text, "timer %.0f ms early, spin all", margin_ms);
  } else {
    std::snprintf(text, sizeof text, "timer %.0f ms early, sleeps of %.0f, spin %.1f ms", margin_ms,
                  sleep_ms, spin_ms);
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const int cycles = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
  const double finish_ms = Win32Clock::FINISH_SECONDS * 1000.0;
  const double spin_ms = Win32Clock::SPIN_SECONDS * 1000.0;
  Win32Clock clock;
  const auto stop = clock.make_stop_signal();

  Parts parts;
  std::vector<Way> ways;
  const auto add = [&](std::string name, std::function<void(double)> wait) {
    ways.push_back({{std::move(name), {}, 0}, std::move(wait)});
  };
  const double sleep_ms = Win32Clock::SLEEP_SECONDS * 1000.0;
  add("the clock's wait: " + way(finish_ms, spin_ms, sleep_ms),
      [&](double) { clock.wait(PERIOD_MS / 1000.0, *stop); });
  add("  the same, its parts timed",
      [&](double due) { finish_wait(due, finish_ms, spin_ms, sleep_ms, &parts); });
  struct Finish {
    double margin, spin, sleep;
  };
  for (const Finish f : {Finish{4, 0.2, 1}, {8, 0.5, 2}, {12, 1.0, 4}, {2, 2, 0}}) {
    add(way(f.margin, f.spin, f.sleep),
        [f](double due) { finish_wait(due, f.margin, f.spin, f.sleep, nullptr); });
  }
  add("the floor program's: timer 2 ms early, yielding spin", floor_wait);
  measure_in_turn(ways, cycles);

  std::printf("the wait between clicks at 0.1 s, %d waits each, how late it ended:\n", cycles);
  for (const Way& w : ways) print(w.series, cycles);
  std::printf(" the parts of the clock's wait (ms):\n");
  const auto part = [](const char* what, const std::vector<double>& v) {
    const bench::Spread sp = bench::spread(v);
    std::printf("  %-44s n %4zu  p50 %7.3f  p99 %7.3f  max %7.3f\n", what, sp.n, sp.p50, sp.p99,
                sp.max);
  };
  part("timer woke late by", parts.timer_late);
  part("a short sleep ended late by", parts.sleep_late);
  part("longest gap while spinning", parts.spin_gap);
  bench::write_samples("wait_late_clock", ways.front().series.late);
  bench::write_samples("wait_late_floor", ways.back().series.late);
  bench::write_samples("wait_timer_late", parts.timer_late);
  return 0;
}
