// What one hand-over between two threads costs: one thread stamps the time and wakes another
// that sleeps on a wait, and the woken thread stamps the time it runs again. The waiter is
// asleep each time (2 ms between wakes), as the program's dispatcher and click worker are when
// a press comes. Three ways to wait:
//   std::condition_variable   the C++ library's (with MinGW's posix threads: winpthreads,
//                             whose waits are on semaphores, kernel objects)
//   CONDITION_VARIABLE        the system's own, with an SRWLOCK (waits inside the process)
//   event                     SetEvent and WaitForSingleObject, as the floor program does
//
//   bench_hand_over [WAKES]      (default 200)
#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "bench/figures.h"

namespace {

using bench::now_ms;

// Wakes `wakes` times through `wake` and `wait`: wait() returns once wake() has been called.
// The wake-up latencies, ms.
template <class Wake, class Wait>
std::vector<double> hand_overs(int wakes, Wake wake, Wait wait) {
  std::vector<double> latencies;
  std::atomic<double> woken_at{0};
  std::thread waiter([&] {
    for (int i = 0; i < wakes; ++i) {
      wait();
      woken_at = now_ms();
    }
  });
  Sleep(50);  // the waiter has begun, and waits
  for (int i = 0; i < wakes; ++i) {
    Sleep(2);
    const double at = now_ms();
    wake();
    Sleep(2);  // the waiter has run by now
    latencies.push_back(woken_at - at);
  }
  waiter.join();
  return latencies;
}

std::vector<double> std_condition(int wakes) {
  std::mutex mutex;
  std::condition_variable changed;
  int given = 0, taken = 0;
  return hand_overs(
      wakes,
      [&] {
        {
          const std::lock_guard lock(mutex);
          ++given;
        }
        changed.notify_one();
      },
      [&] {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return given > taken; });
        ++taken;
      });
}

std::vector<double> system_condition(int wakes) {
  SRWLOCK lock = SRWLOCK_INIT;
  CONDITION_VARIABLE changed = CONDITION_VARIABLE_INIT;
  int given = 0, taken = 0;
  return hand_overs(
      wakes,
      [&] {
        AcquireSRWLockExclusive(&lock);
        ++given;
        ReleaseSRWLockExclusive(&lock);
        WakeConditionVariable(&changed);
      },
      [&] {
        AcquireSRWLockExclusive(&lock);
        while (given == taken) SleepConditionVariableSRW(&changed, &lock, INFINITE, 0);
        ++taken;
        ReleaseSRWLockExclusive(&lock);
      });
}

std::vector<double> event(int wakes) {
  const HANDLE pressed = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  auto latencies = hand_overs(
      wakes, [&] { SetEvent(pressed); }, [&] { WaitForSingleObject(pressed, INFINITE); });
  CloseHandle(pressed);
  return latencies;
}

void print(const char* what, const std::vector<double>& latencies) {
  const bench::Spread s = bench::spread(latencies);
  std::printf("  %-26s n %3zu  p50 %6.3f  p99 %6.3f  max %6.3f\n", what, s.n, s.p50, s.p99, s.max);
}

}  // namespace

int main(int argc, char** argv) {
  const int wakes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  std::printf("one thread waking another that sleeps, %d wakes (ms from the wake to the run):\n",
              wakes);
  print("std::condition_variable", std_condition(wakes));
  print("CONDITION_VARIABLE", system_condition(wakes));
  print("event", event(wakes));
  return 0;
}
