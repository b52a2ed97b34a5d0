// The machine's own timing floor, below Wine and below the program: how late a plain 1 ms sleep
// of the operating system ends, and how long a thread that never sleeps goes without running.
// Run natively, it tells which part of the click and playback waits' tail under Wine is the
// machine's scheduler and cannot be removed by the program.
//
//   bench_sleep_tail [SLEEPS [SPIN_SECONDS]]     (default 20000 sleeps, 20 s of spinning)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "bench/figures.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

void print(const char* what, std::vector<double> v) {
  if (v.empty()) return;
  std::sort(v.begin(), v.end());
  const auto at = [&](double q) { return bench::nearest_rank(v, q); };
  const auto over = [&](double limit) {
    return std::count_if(v.begin(), v.end(), [&](double x) { return x > limit; });
  };
  std::printf(
      "  %-24s n %6zu  p50 %7.3f  p99 %7.3f  p99.9 %7.3f  max %7.3f ms;"
      "  over 1 ms: %td, over 3 ms: %td\n",
      what, v.size(), at(0.5), at(0.99), at(0.999), v.back(), over(1.0), over(3.0));
}

}  // namespace

int main(int argc, char** argv) {
  const int sleeps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
  const double spin_seconds = argc > 2 ? std::atof(argv[2]) : 20.0;

  std::vector<double> late;
  late.reserve(static_cast<std::size_t>(sleeps));
  for (int i = 0; i < sleeps; ++i) {
    const Clock::time_point start = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    late.push_back(ms_since(start) - 1.0);
  }

  // Every gap between two readings of the clock longer than 0.1 ms: time the thread did not run.
  std::vector<double> gaps;
  const Clock::time_point begin = Clock::now();
  for (Clock::time_point last = begin; ms_since(begin) < spin_seconds * 1000.0;) {
    const Clock::time_point now = Clock::now();
    const double gap = std::chrono::duration<double, std::milli>(now - last).count();
    if (gap > 0.1) gaps.push_back(gap);
    last = now;
  }

  std::printf("the machine's timing floor (%u hardware threads):\n",
              std::thread::hardware_concurrency());
  print("1 ms sleep, ended late", late);
  bench::write_samples("sleep_late", late);
  std::printf("  spinning %.1f s, gaps over 0.1 ms without running:\n", spin_seconds);
  print("gap", gaps);
  bench::write_samples("spin_gaps", gaps);
  return 0;
}
